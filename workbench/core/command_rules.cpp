/*
 * Decides whether a command is enabled: the active pane's table is searched first, then the main
 * window's, and the entry's rule is checked against the workbench globals. Pane commands are also
 * refused while a batch runs, main-window commands are not; a command found in no table is
 * disabled.
 */
#include "workbench/core/command_rules.h"

#include <array>

#include "resources/resource_ids.h"
#include "workbench/core/language_commands.h"
#include "workbench/core/left_view_commands.h"
#include "workbench/core/view_commands.h"
#include "workbench/core/workbench_globals.h"

namespace workbench {
namespace {

namespace cmd = resources::command;

// All six are enabled at any time, busy or not, since main-window entries skip the batch check.
constexpr std::array<MainWindowCommand, 6> kMainWindowCommands{{
    {cmd::kCommunityHome, Rule::Always, WhenBusy::Runs},
    {cmd::kCommunityMods, Rule::Always, WhenBusy::Runs},
    {cmd::kAbout, Rule::Always, WhenBusy::Runs},
    // Closing while busy is refused by the close request itself, with a message.
    {cmd::kExit, Rule::Always, WhenBusy::Runs},
    {cmd::kLanguageChinese, Rule::Always, WhenBusy::Runs},
    {cmd::kLanguageEnglish, Rule::Always, WhenBusy::Runs},
}};

// Linear search; the earliest entry with the command wins, and null means none has it.
template <typename Entry>
const Entry* FindIn(std::span<const Entry> table, std::uint32_t command) {
    for (const Entry& entry : table)
        if (entry.command == command) return &entry;
    return nullptr;
}

}  // namespace

std::span<const MainWindowCommand> MainWindowCommands() { return kMainWindowCommands; }

bool Allows(Rule rule, WhenBusy busy) {
    if (busy == WhenBusy::Refused && g_bBusy) return false;
    switch (rule) {
        case Rule::NeedsFile:
            return g_bFileOpen;
        case Rule::NeedsFrame:
            return g_bFrameCmds;
        case Rule::Save:
            return g_bCanSave;
        case Rule::Revert:
            return g_bCanRevert;
        case Rule::PackLoaded:
            return g_bPackLoaded;
        case Rule::GamePathSet:
            return g_bGamePathSet;
        case Rule::Always:
            return true;
        case Rule::Never:
            return false;
    }
    return false;
}

// Example: a NeedsFile pane command with a file open is still disabled while g_bBatchRunning is
// set.
bool PaneAllows(Rule rule, WhenBusy busy) { return !g_bBatchRunning && Allows(rule, busy); }

bool CommandEnabled(std::uint32_t command, Pane active) {
    // A command missing from the active pane's table falls through to the main-window table, so
    // those commands work from either pane.
    if (active == Pane::Tree) {
        if (const TreeCommand* entry = FindIn(TreeCommands(), command))
            return PaneAllows(entry->rule, entry->busy);
    } else if (const PreviewCommand* entry = FindIn(PreviewCommands(), command)) {
        return PaneAllows(entry->rule, entry->busy);
    }
    if (const MainWindowCommand* entry = FindIn(MainWindowCommands(), command))
        return Allows(entry->rule, entry->busy);
    return false;
}

// Only the two language commands carry a check mark; nullopt means the command has none.
std::optional<bool> CommandChecked(std::uint32_t command) {
    if (command == cmd::kLanguageChinese) return LanguageChineseChecked();
    if (command == cmd::kLanguageEnglish) return LanguageEnglishChecked();
    return std::nullopt;
}

}  // namespace workbench
