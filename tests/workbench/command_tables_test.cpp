// The panes' command tables: every command of the menus, the toolbar and the accelerators has
// one entry with a rule, and while the workbench is busy only what changes nothing is let through.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "resources/resource_ids.h"
#include "resources/resource_model.h"
#include "tests/support/recording_message_sink.h"
#include "workbench/core/close_request.h"
#include "workbench/core/command_router.h"
#include "workbench/core/left_view_commands.h"
#include "workbench/core/toolbar_buttons.h"
#include "workbench/core/translate.h"
#include "workbench/core/view_commands.h"
#include "workbench/core/workbench_globals.h"

namespace {

namespace cmd = resources::command;
using workbench::Pane;

// Walks depth first, collecting only Command entries but descending into every entry's children,
// so submenu items count too; the set keeps one copy of a command that appears in several menus.
void CollectCommands(std::span<const resources::MenuEntry> entries, std::set<std::uint32_t>& commands) {
    for (const resources::MenuEntry& entry : entries) {
        if (entry.kind == resources::MenuEntryKind::Command) commands.insert(entry.command);
        CollectCommands(entry.children, commands);
    }
}

// An unknown menu id gives an empty set rather than an error, which is why callers assert the
// result is not empty.
std::set<std::uint32_t> MenuCommands(std::uint32_t menuId) {
    const resources::MenuDef* menu = resources::FindMenu(resources::BuiltInResourceSet(), menuId);
    std::set<std::uint32_t> commands;
    if (menu != nullptr) CollectCommands(menu->popups, commands);
    return commands;
}

// Counts the entries for a command rather than finding one, so a test can require exactly one and
// catch duplicates.
template <typename Table>
std::size_t EntriesOf(const Table& table, std::uint32_t command) {
    return static_cast<std::size_t>(std::count_if(
        table.begin(), table.end(), [command](const auto& entry) { return entry.command == command; }));
}

// The entries that decide `command` while `pane` is active: the pane's own, else the frame's.
std::size_t DecidingEntries(std::uint32_t command, Pane pane) {
    // The counts are added, so a command listed both in the pane's table and in the main window's
    // would count 2 and fail the exactly-one check.
    const std::size_t own = pane == Pane::Tree ? EntriesOf(workbench::TreeCommands(), command)
                                               : EntriesOf(workbench::PreviewCommands(), command);
    return own + EntriesOf(workbench::MainWindowCommands(), command);
}

class CommandTables : public ::testing::Test {
  protected:
    CommandTables() { workbench::ResetWorkbenchGlobals(); }
    ~CommandTables() override { workbench::ResetWorkbenchGlobals(); }

    // Raises every enabling flag, so that only g_bBusy (or g_bBatchRunning) is left to disable a
    // command.
    static void RaiseEveryFlag() {
        using namespace workbench;
        g_bFileOpen = g_bFrameCmds = g_bCanSave = g_bCanRevert = g_bPackLoaded = g_bGamePathSet = true;
    }
};

// Gathers the main menu's commands, the toolbar buttons and the accelerator keys, then requires
// each to be decided by exactly one entry with either pane active, so none is missing or
// ambiguous.
TEST_F(CommandTables, EveryCommandOfTheMenusToolbarAndKeysHasOneEntryInEitherPane) {
    std::set<std::uint32_t> commands = MenuCommands(resources::menu::kMain);
    ASSERT_FALSE(commands.empty());
    for (const workbench::ToolbarButton& button : workbench::kToolbarButtons) commands.insert(button.command);
    const resources::AcceleratorTableDef* keys =
        resources::FindAcceleratorTable(resources::BuiltInResourceSet(), resources::kAcceleratorTable);
    ASSERT_NE(keys, nullptr);
    for (const resources::AccelDef& key : keys->entries) commands.insert(key.command);
    for (const std::uint32_t command : commands) {
        EXPECT_EQ(DecidingEntries(command, Pane::Tree), 1u) << command << " with the tree active";
        EXPECT_EQ(DecidingEntries(command, Pane::Preview), 1u) << command << " with the preview active";
    }
}

// Each context item must appear once and have exactly one preview entry, and together the items
// must equal the context menu's commands.
TEST_F(CommandTables, TheContextMenuIsDerivedFromThePreviewTable) {
    const std::set<std::uint32_t> items = MenuCommands(resources::menu::kContext);
    ASSERT_FALSE(items.empty());
    std::set<std::uint32_t> derived;
    for (const workbench::MenuItemState& state : workbench::ContextMenuStates()) {
        EXPECT_TRUE(derived.insert(state.command).second) << state.command << " twice";
        EXPECT_EQ(EntriesOf(workbench::PreviewCommands(), state.command), 1u) << state.command;
    }
    EXPECT_EQ(derived, items);
}

// A command the tree forwards must have a handler in both tables and the same busy rule in both,
// so the lockout does not depend on which pane is active.
TEST_F(CommandTables, EveryEntryThatTheTreeForwardsReachesAPreviewEntryWithAHandler) {
    for (const workbench::TreeCommand& entry : workbench::TreeCommands()) {
        EXPECT_NE(entry.run, nullptr) << entry.command;
        const auto preview = workbench::PreviewCommands();
        const auto found = std::find_if(preview.begin(), preview.end(), [&](const auto& candidate) {
            return candidate.command == entry.command;
        });
        ASSERT_NE(found, preview.end()) << entry.command;
        EXPECT_NE(found->run, nullptr) << entry.command;
        EXPECT_EQ(found->busy, entry.busy) << entry.command << ": one busy rule whichever pane runs it";
    }
}

TEST_F(CommandTables, WhileBusyOnlyCommandsThatChangeNoPackOrFileAreEnabled) {
    const struct {
        std::uint32_t command;
        bool runsWhileBusy;
    } cases[] = {
        {cmd::kOpenGameFolder, false}, {cmd::kChangeGamePath, false},
        {cmd::kNextPack, false},       {cmd::kPrevPack, false},
        {cmd::kFirstPack, false},      {cmd::kLastPack, false},
        {cmd::kGoToPack, false},       {cmd::kNextFrame, false},
        {cmd::kPrevFrame, false},      {cmd::kGoToFrame, false},
        {cmd::kImport, false},         {cmd::kSave, false},
        {cmd::kRevert, false},         {cmd::kBatchImport, false},
        {cmd::kBatchExport, false},    {cmd::kBatchG1lToOgg, false},
        {cmd::kBatchOggToG1l, false},  {cmd::kExport, true},
        {cmd::kAbout, true},           {cmd::kExit, true},
        {cmd::kLanguageEnglish, true}, {cmd::kCommunityHome, true},
    };
    // Flags are raised once outside the loop; only g_bBusy is toggled per pane, so any difference
    // comes from the busy rule alone.
    RaiseEveryFlag();
    for (const auto& entry : cases) {
        for (const Pane pane : {Pane::Tree, Pane::Preview}) {
            workbench::g_bBusy = false;
            EXPECT_TRUE(workbench::CommandEnabled(entry.command, pane)) << entry.command;
            workbench::g_bBusy = true;
            // Export, About, Exit, the language choice and the community link stay enabled while
            // busy; every pack, frame, save or batch command is refused.
            EXPECT_EQ(workbench::CommandEnabled(entry.command, pane), entry.runsWhileBusy) << entry.command;
        }
    }
    // The preview's own block commands: the import writes into the pack, the export only reads.
    EXPECT_FALSE(workbench::CommandEnabled(cmd::kImportDataBlock, Pane::Preview));
    EXPECT_TRUE(workbench::CommandEnabled(cmd::kExportDataBlock, Pane::Preview));
}

// The same busy rule applies when the router runs a command: while busy, next pack is refused
// without its handler running, while export runs. Once busy drops, next pack runs, which brings
// the count to 2.
TEST_F(CommandTables, ACommandDuringASaveIsRefusedAndItsHandlerNotRun) {
    RaiseEveryFlag();
    workbench::CommandRouter router;
    int runs = 0;
    router.SetHandler(cmd::kNextPack, [&] { ++runs; });
    router.SetHandler(cmd::kExport, [&] { ++runs; });
    workbench::g_bBusy = true;  // as the save holds it while the data file is rewritten
    EXPECT_FALSE(router.Run(cmd::kNextPack));
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(router.Run(cmd::kExport));
    EXPECT_EQ(runs, 1);
    workbench::g_bBusy = false;
    EXPECT_TRUE(router.Run(cmd::kNextPack));
    EXPECT_EQ(runs, 2);
}

TEST_F(CommandTables, TheContextMenuDisablesWhatChangesThePackWhileBusy) {
    RaiseEveryFlag();
    workbench::g_bBusy = true;
    // Only the two export items stay enabled; every other context item would change the pack.
    for (const workbench::MenuItemState& state : workbench::ContextMenuStates()) {
        const bool readsOnly = state.command == cmd::kExport || state.command == cmd::kExportDataBlock;
        EXPECT_EQ(state.enabled, readsOnly) << state.command;
    }
}

TEST_F(CommandTables, TheMainWindowRefusesToCloseWhileBusy) {
    testsupport::RecordingMessageSink messages;
    // With busy down, the window closes without showing any message.
    EXPECT_TRUE(workbench::MainWindowMayClose());
    EXPECT_TRUE(messages.shown.empty());
    workbench::g_bBusy = true;
    EXPECT_FALSE(workbench::MainWindowMayClose());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, workbench::Translate("正在处理数据包中……请等待处理完成后再关闭！"));
    EXPECT_EQ(messages.shown[0].icon, platform::MessageIcon::Warning);
}

// Unsaved edits: save (closes only when the save worked), discard (closes, nothing saved) or
// cancel (stays); without edits nothing is asked.
TEST_F(CommandTables, TheMainWindowAsksAboutUnsavedEditsBeforeItCloses) {
    using platform::MessageAnswer;
    struct Case {
        MessageAnswer answer;
        bool saveWorks;
        bool closes;
        int saves;
    };
    const Case cases[] = {
        {MessageAnswer::Yes, true, true, 1},
        {MessageAnswer::Yes, false, false, 1},
        {MessageAnswer::No, true, true, 0},
        {MessageAnswer::Cancel, true, false, 0},
    };
    // Yes calls the save once and closes only if it returned true; No closes without saving;
    // Cancel stays. Each case asks the same single Yes/No/Cancel question.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        testsupport::RecordingMessageSink messages;
        messages.Answer(c.answer);
        workbench::g_bCanSave = true;
        int saves = 0;
        EXPECT_EQ(workbench::MainWindowMayClose([&] {
                      ++saves;
                      return c.saveWorks;
                  }),
                  c.closes);
        EXPECT_EQ(saves, c.saves);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text,
                  workbench::Translate("打开的文件还有未保存的修改。关闭前是否保存？"));
        EXPECT_EQ(messages.shown[0].buttons, platform::MessageButtons::YesNoCancel);
    }

    testsupport::RecordingMessageSink messages;
    workbench::g_bCanSave = false;
    // With no unsaved edits, the window closes with no question, and the callback, which would
    // report a failed save, is not consulted.
    EXPECT_TRUE(workbench::MainWindowMayClose([] { return false; }));
    EXPECT_TRUE(messages.shown.empty());
    workbench::g_bCanSave = true;
    // When busy and unsaved edits meet, only the busy refusal is shown; the save question is never
    // asked.
    workbench::g_bBusy = true;
    EXPECT_FALSE(workbench::MainWindowMayClose([] { return true; }));
    ASSERT_EQ(messages.shown.size(), 1u) << "busy: only the refusal";
}

}  // namespace
