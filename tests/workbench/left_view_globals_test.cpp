/*
 * Tests LeftViewCore wired to the real application state. SettingsFileGamePath keeps the game path
 * in the settings file, and GlobalLeftViewState reads and writes the workbench globals. One
 * RecordingLeftViewPeers fills the three window and chooser slots of the tree. The globals are
 * reset around each test so no flag carries over.
 */
#include "workbench/core/left_view_globals.h"

#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"
#include "tests/workbench/game_folder_layout.h"
#include "tests/workbench/recording_left_view_peers.h"
#include "workbench/core/settings.h"
#include "workbench/core/workbench_globals.h"

namespace {

using platform::Utf8FromPath;

// The tree over the real application state: the globals and "Quarnel.ini" in a scratch
// program folder; only the windows and the folder chooser are recorded.
class TreeOverTheApplicationTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the scratch program folder already exists when
    // LocateSettingsFile sets g_strIniPath.
    TreeOverTheApplicationTest() {
        workbench::ResetWorkbenchGlobals();
        workbench::LocateSettingsFile();
        testsupport::BuildLayout(game, {"GRV.exe", "data/a.bin"});
    }
    ~TreeOverTheApplicationTest() override { workbench::ResetWorkbenchGlobals(); }

    // The stored path is read from section "GamePath", key "PATH_Zerv", and is empty when absent.
    std::string StoredGamePath() const {
        return platform::ReadProfileString(workbench::g_strIniPath, "GamePath", "PATH_Zerv", "");
    }

    testsupport::ScratchProgramFolder program;
    testsupport::ScratchFolder games;
    std::filesystem::path game = games / "game";
    testsupport::RecordingLeftViewPeers windows;
    testsupport::RecordingMessageSink sink;
    workbench::GlobalLeftViewState state;
    workbench::SettingsFileGamePath settings;
    // The five peers are passed in order, and the one recorder fills three of the slots.
    workbench::LeftViewCore tree{{settings, windows, windows, state, windows}};
};

// The settings file is absent at first and is created by storing the choice. In the second open,
// the LOGOUT value written under TOOLSET is read into g_bLogOut, and the stored path makes the
// chooser unnecessary.
TEST_F(TreeOverTheApplicationTest, AChosenGameFolderCreatesTheSettingsFileAndIsUsedFromThenOn) {
    ASSERT_FALSE(std::filesystem::exists(workbench::g_strIniPath));
    windows.chosenFolders = {game};
    tree.OnOpenGameFolder();
    EXPECT_EQ(StoredGamePath(), Utf8FromPath(game));
    EXPECT_EQ(workbench::g_strGameDir, Utf8FromPath(game));

    windows.log.clear();
    platform::WriteProfileString(workbench::g_strIniPath, "TOOLSET", "LOGOUT", "1");
    tree.OnOpenGameFolder();
    EXPECT_TRUE(workbench::g_bLogOut);
    EXPECT_EQ(std::count(windows.log.begin(), windows.log.end(), "ChooseFolder 请设置GRENVALD的游戏目录"), 0);
    EXPECT_TRUE(sink.shown.empty());
}

// Changing the path clears both shared file flags. Item 2 is data/a.bin, after the root and the
// data folder.
TEST_F(TreeOverTheApplicationTest, TheTreeFillsTheSharedPathsAndClearsTheFileCommands) {
    windows.chosenFolders = {game};
    workbench::g_bFileOpen = true;
    workbench::g_bFrameCmds = true;
    tree.OnChangeGamePath();
    EXPECT_FALSE(workbench::g_bFileOpen);
    EXPECT_FALSE(workbench::g_bFrameCmds);

    tree.OnSelectionChanged(2);
    EXPECT_EQ(windows.log.back(), "OpenDataFile a.bin " + Utf8FromPath(game / "data" / "a.bin"));

    // Setting the shared busy flag makes the next selection a refusal with a box.
    workbench::g_bBusy = true;
    tree.OnSelectionChanged(2);
    EXPECT_EQ(sink.shown.size(), 1u) << "the refusal while busy";
}

}  // namespace
