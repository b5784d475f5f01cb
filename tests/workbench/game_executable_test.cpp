/*
 * Checks that a folder counts as the game folder only when GRV.exe lies directly inside it, in any
 * letter case. A renamed copy, a copy in a subfolder, or other game files alone do not count.
 */
#include "workbench/core/game_executable.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_folder.h"
#include "tests/workbench/game_folder_layout.h"

namespace {

TEST(IsGameFolder, TheFolderMustHoldTheGameInAnyLetterCase) {
    const struct {
        std::vector<std::string> layout;
        bool isGame;
    } cases[] = {
        {{"GRV.exe"}, true},      {{"grv.EXE", "LINKDATA.IDX"}, true}, {{"GRV.exe.bak"}, false},
        {{"bin/GRV.exe"}, false}, {{"LINKDATA.IDX"}, false},           {{}, false},
    };
    for (const auto& entry : cases) {
        testsupport::ScratchFolder game;
        testsupport::BuildLayout(game.Path(), entry.layout);
        EXPECT_EQ(workbench::IsGameFolder(game.Path()), entry.isGame)
            << ::testing::PrintToString(entry.layout);
    }
}

// An empty path and a path that does not exist both give false rather than an error.
TEST(IsGameFolder, AnEmptyOrMissingPathIsNoGameFolder) {
    testsupport::ScratchFolder scratch;
    EXPECT_FALSE(workbench::IsGameFolder({}));
    EXPECT_FALSE(workbench::IsGameFolder(scratch / "missing"));
}

}  // namespace
