/*
 * Checks the command router's enable rules: each command's flag in the tree and in the preview,
 * commands that need no file, the game-path and preview-only commands, and language check marks.
 * It also checks how Run treats disabled, enabled-but-unhandled and unknown command ids. Every
 * query goes through Enabled, which makes the pane active first, because IsEnabled answers for
 * whichever pane was set last. The globals are reset around each test and, inside the loops, for
 * each case.
 */
#include "workbench/core/command_router.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "resources/resource_ids.h"
#include "workbench/core/workbench_globals.h"

using workbench::CommandRouter;
using workbench::Pane;
namespace cmd = resources::command;

namespace {

class Router : public ::testing::Test {
  protected:
    Router() { workbench::ResetWorkbenchGlobals(); }
    ~Router() override { workbench::ResetWorkbenchGlobals(); }

    // Sets the active pane before each query, because IsEnabled has no pane argument and answers
    // for the last one set.
    bool Enabled(std::uint32_t command, Pane pane) {
        router.SetActivePane(pane);
        return router.IsEnabled(command);
    }

    CommandRouter router;
};

}  // namespace

TEST_F(Router, EachCommandFollowsItsFlagInEitherPane) {
    struct Case {
        std::uint32_t command;
        std::atomic<bool>* treeFlag;  // null: always enabled, or by the row below
        std::atomic<bool>* previewFlag;
    };
    using namespace workbench;
    // Go to frame is the one row whose flag differs by pane: an open file is enough in the tree,
    // but the preview needs frame commands.
    const std::vector<Case> cases = {
        {cmd::kNextPack, &g_bFileOpen, &g_bFileOpen},    {cmd::kPrevPack, &g_bFileOpen, &g_bFileOpen},
        {cmd::kFirstPack, &g_bFileOpen, &g_bFileOpen},   {cmd::kLastPack, &g_bFileOpen, &g_bFileOpen},
        {cmd::kGoToPack, &g_bFileOpen, &g_bFileOpen},    {cmd::kBatchImport, &g_bFileOpen, &g_bFileOpen},
        {cmd::kBatchExport, &g_bFileOpen, &g_bFileOpen}, {cmd::kGoToFrame, &g_bFileOpen, &g_bFrameCmds},
        {cmd::kPrevFrame, &g_bFrameCmds, &g_bFrameCmds}, {cmd::kNextFrame, &g_bFrameCmds, &g_bFrameCmds},
        {cmd::kImport, &g_bFrameCmds, &g_bFrameCmds},    {cmd::kExport, &g_bFrameCmds, &g_bFrameCmds},
        {cmd::kSave, &g_bCanSave, &g_bCanSave},          {cmd::kRevert, &g_bCanRevert, &g_bCanRevert},
    };
    for (const Case& c : cases) {
        for (Pane pane : {Pane::Tree, Pane::Preview}) {
            // Every flag is reset for each command and pane, so the command must be off with all
            // flags down and on with just its own flag raised.
            std::atomic<bool>* flag = pane == Pane::Tree ? c.treeFlag : c.previewFlag;
            ResetWorkbenchGlobals();
            EXPECT_FALSE(Enabled(c.command, pane)) << c.command;
            *flag = true;
            EXPECT_TRUE(Enabled(c.command, pane)) << c.command;
        }
    }
}

TEST_F(Router, CommandsThatDoNotDependOnAFile) {
    for (Pane pane : {Pane::Tree, Pane::Preview}) {
        for (std::uint32_t command :
             {cmd::kOpenGameFolder, cmd::kBatchG1lToOgg, cmd::kBatchOggToG1l, cmd::kAbout, cmd::kExit,
              cmd::kLanguageChinese, cmd::kLanguageEnglish, cmd::kCommunityHome, cmd::kCommunityMods})
            EXPECT_TRUE(Enabled(command, pane)) << command;
    }
}

// An open file alone is not enough; the command waits for g_bGamePathSet too.
TEST_F(Router, ChangeGamePathWaitsForTheFirstSuccessfulOpen) {
    workbench::g_bFileOpen = true;
    EXPECT_FALSE(Enabled(cmd::kChangeGamePath, Pane::Tree));
    EXPECT_FALSE(Enabled(cmd::kChangeGamePath, Pane::Preview));
    workbench::g_bGamePathSet = true;
    EXPECT_TRUE(Enabled(cmd::kChangeGamePath, Pane::Tree));
    EXPECT_TRUE(Enabled(cmd::kChangeGamePath, Pane::Preview));
}

// Even with every flag up, force import stays off in both panes; the data-block commands exist
// only in the preview, and their export follows g_bPackLoaded.
TEST_F(Router, PreviewOnlyCommands) {
    using namespace workbench;
    g_bFileOpen = g_bFrameCmds = g_bCanSave = g_bCanRevert = g_bPackLoaded = true;
    EXPECT_FALSE(Enabled(cmd::kForceImport, Pane::Preview));
    EXPECT_FALSE(Enabled(cmd::kForceImport, Pane::Tree));
    EXPECT_TRUE(Enabled(cmd::kImportDataBlock, Pane::Preview));
    EXPECT_TRUE(Enabled(cmd::kExportDataBlock, Pane::Preview));
    EXPECT_FALSE(Enabled(cmd::kImportDataBlock, Pane::Tree));
    g_bPackLoaded = false;
    EXPECT_FALSE(Enabled(cmd::kExportDataBlock, Pane::Preview));
}

// Run returns false for a disabled command and skips its handler. An enabled command with no
// handler returns true and does nothing, and an id the router does not know, 12345, returns false.
TEST_F(Router, DisabledCommandsAreRefusedAndEnabledOnesRunTheirHandler) {
    int runs = 0;
    router.SetHandler(cmd::kNextPack, [&] { ++runs; });
    EXPECT_FALSE(router.Run(cmd::kNextPack));
    EXPECT_EQ(runs, 0);
    workbench::g_bFileOpen = true;
    EXPECT_TRUE(router.Run(cmd::kNextPack));
    EXPECT_EQ(runs, 1);
    // Enabled but without a handler yet: nothing happens.
    EXPECT_TRUE(router.Run(cmd::kGoToPack));
    EXPECT_FALSE(router.Run(12345));
}

// After a reset, Chinese is checked. The two language marks follow g_bEnglish, and a command with
// no check mark, such as Save, gives nullopt.
TEST_F(Router, LanguageCheckMarksFollowTheChoice) {
    EXPECT_EQ(workbench::CommandChecked(cmd::kLanguageChinese), true);
    EXPECT_EQ(workbench::CommandChecked(cmd::kLanguageEnglish), false);
    workbench::g_bEnglish = true;
    EXPECT_EQ(workbench::CommandChecked(cmd::kLanguageChinese), false);
    EXPECT_EQ(workbench::CommandChecked(cmd::kLanguageEnglish), true);
    EXPECT_EQ(workbench::CommandChecked(cmd::kSave), std::nullopt);
}
