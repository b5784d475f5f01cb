#include "workbench/core/left_view_globals.h"

#include <gtest/gtest.h>

#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"
#include "tests/workbench/game_folder_layout.h"
#include "tests/workbench/recording_left_view_peers.h"
#include "workbench/core/workbench_globals.h"

namespace {

using workbench::ToolsetOption;

class GlobalLeftViewStateTest : public ::testing::Test {
  protected:
    GlobalLeftViewStateTest() { workbench::ResetWorkbenchGlobals(); }
    ~GlobalLeftViewStateTest() override { workbench::ResetWorkbenchGlobals(); }

    workbench::GlobalLeftViewState state;
};

TEST_F(GlobalLeftViewStateTest, ToolsetOptionsAreOnlyEverRaised) {
    state.RaiseToolsetOption(ToolsetOption::LogOut);
    EXPECT_TRUE(workbench::g_bLogOut);
    EXPECT_FALSE(workbench::g_bImportRaw);
    EXPECT_EQ(workbench::g_nPackMode, 2u);
    state.RaiseToolsetOption(ToolsetOption::ImportRaw);
    state.RaiseToolsetOption(ToolsetOption::FullRewritePacks);
    EXPECT_TRUE(workbench::g_bImportRaw);
    EXPECT_EQ(workbench::g_nPackMode, 0u);
}

TEST_F(GlobalLeftViewStateTest, TheTreeFillsTheSharedPathsAndClearsTheFileCommands) {
    testsupport::ScratchFolder games;
    const std::filesystem::path game = games / "game";
    testsupport::BuildLayout(game, {"GRV.exe", "data/a.bin"});
    testsupport::RecordingLeftViewPeers peers;
    testsupport::RecordingMessageSink sink;
    peers.chosenFolders = {game};
    workbench::LeftViewCore tree{{peers, peers, peers, state, peers}};
    workbench::g_bFileOpen = true;
    workbench::g_bFrameCmds = true;

    tree.OnChangeGamePath();
    EXPECT_EQ(workbench::g_strGameDir, platform::Utf8FromPath(game));
    EXPECT_FALSE(workbench::g_bFileOpen);
    EXPECT_FALSE(workbench::g_bFrameCmds);

    tree.OnSelectionChanged(2);
    EXPECT_EQ(workbench::g_strDataFileName, "a.bin");
    EXPECT_EQ(workbench::g_strDataFilePath, platform::Utf8FromPath(game / "data" / "a.bin"));

    workbench::g_bBusy = true;
    tree.OnSelectionChanged(2);
    EXPECT_EQ(sink.shown.size(), 1u) << "the refusal while busy";
}

}  // namespace
