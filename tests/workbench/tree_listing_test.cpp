/*
 * Tests which file names count as game data files, and how ScanGameFolder turns a folder into a
 * flat tree of items with parent indices. The scan tests build a layout in a scratch folder and
 * compare DrawTree's output, which indents each level by two spaces. The trees show that empty
 * branches are pruned, entries are sorted case-blind, links are skipped and a missing folder
 * yields the root alone.
 */
#include "workbench/core/tree_listing.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_folder.h"
#include "tests/workbench/game_folder_layout.h"

namespace {

using Lines = std::vector<std::string>;

// Only the last four characters are compared, case-blind, against .bin and .g1l, so ".bin" alone
// passes. "LINKDATA.BIN" is refused and "LINKDATA.IDX" accepted only when spelled exactly, so
// other casings of the first fall back to the extension rule.
TEST(IsListedDataFile, TheLastFourCharactersLowerCasedAndTheTwoIndexNamesExactly) {
    const struct {
        const char* name;
        bool listed;
    } cases[] = {
        {"DATA.BIN", true},
        {"a.Bin", true},
        {"sound.G1L", true},
        {"x.g1l", true},
        {".bin", true},
        {"bin", false},
        {"abin", false},
        {"", false},
        {"a.bin.txt", false},
        {"a.g1", false},
        {"a.g1m", false},
        {"linkdata.bin", true},
        {"LINKDATA.BIN", false},
        {"LINKDATA.Bin", true},
        {"LINKDATA.IDX", true},
        {"linkdata.idx", false},
        {"LINKDATA.IDX.bak", false},
        {"GRV.exe", false},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(workbench::IsListedDataFile(entry.name), entry.listed) << entry.name;
}

// Layout entries ending in "/" are folders. Each case gets a fresh scratch folder so that no
// earlier layout shows through.
TEST(ScanGameFolder, ListsDataFilesAndKeepsOnlyFoldersThatLeadToOne) {
    const struct {
        const char* name;
        std::vector<std::string> layout;
        Lines tree;
    } cases[] = {
        {"nothing listed: the root alone",
         {"GRV.exe", "LINKDATA.BIN", "readme.txt", "empty/", "deep/er/still/"},
         {"文件目录"}},
        {"nested folders, pruned where nothing is listed",
         {"GRV.exe", "LINKDATA.IDX", "LINKDATA.BIN", "a/b/c/empty/", "a/b/x.bin", "a/notes.txt",
          "z/readme.txt"},
         {"文件目录", "  a/", "    b/", "      x.bin", "  LINKDATA.IDX"}},
        {"a folder named like a data file is a folder",
         {"Folder.bin/inner.g1l", "Empty.bin/"},
         {"文件目录", "  Folder.bin/", "    inner.g1l"}},
        {"upper-cased order as on Windows, folders and files interleaved",
         {"b.bin", "A.bin", "a2.BIN", "B/c.g1l", "_x.g1l"},
         {"文件目录", "  A.bin", "  a2.BIN", "  B/", "    c.g1l", "  b.bin", "  _x.g1l"}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        testsupport::ScratchFolder game;
        testsupport::BuildLayout(game.Path(), entry.layout);
        EXPECT_EQ(testsupport::DrawTree(workbench::ScanGameFolder(game.Path(), "文件目录")), entry.tree);
    }
}

// Four link kinds: a folder outside the game, a file outside it, a loop back to the root and a
// dangling link. None appears, and the loop is not walked.
TEST(ScanGameFolder, SymbolicLinksAreNeitherListedNorFollowed) {
    testsupport::ScratchFolder outside;
    testsupport::BuildLayout(outside.Path(), {"other/stolen.bin", "target.bin"});
    testsupport::ScratchFolder game;
    testsupport::BuildLayout(game.Path(), {"data/real.bin"});
    std::filesystem::create_directory_symlink(outside / "other", game / "linked-folder");
    std::filesystem::create_symlink(outside / "target.bin", game / "linked.bin");
    std::filesystem::create_directory_symlink(game.Path(), game / "data" / "loop");
    std::filesystem::create_symlink(game / "missing.bin", game / "dangling.bin");

    EXPECT_EQ(testsupport::DrawTree(workbench::ScanGameFolder(game.Path(), "root")),
              (Lines{"root", "  data/", "    real.bin"}));
}

// Items are stored depth-first: root 0, d1–d12 at 1–12, deep.bin 13, then shallow.g1l 14. It
// follows d2 because "D2" sorts before "SHALLOW.G1L", and its parent is 1 (d1).
TEST(ScanGameFolder, ItemsKeepTheirFullPathAtAnyDepth) {
    testsupport::ScratchFolder game;
    std::string deep;
    for (int level = 1; level <= 12; ++level) deep += "d" + std::to_string(level) + "/";
    testsupport::BuildLayout(game.Path(), {deep + "deep.bin", "d1/shallow.g1l"});

    const workbench::FileTree tree = workbench::ScanGameFolder(game.Path(), "root");
    ASSERT_EQ(tree.items.size(), 1u + 12u + 2u);
    EXPECT_EQ(tree.items[0].kind, workbench::TreeItemKind::Root);
    EXPECT_EQ(tree.items[0].fullPath, game.Path());
    const workbench::TreeItem& deepest = tree.items[13];
    EXPECT_EQ(deepest.label, "deep.bin");
    EXPECT_EQ(deepest.kind, workbench::TreeItemKind::DataFile);
    EXPECT_EQ(deepest.fullPath, game.Path() / (deep + "deep.bin"));
    EXPECT_EQ(tree.items[14].fullPath, game / "d1" / "shallow.g1l");
    EXPECT_EQ(tree.items[14].parent, 1u);
    EXPECT_EQ(tree.items[12].fullPath, deepest.fullPath.parent_path());
}

// A folder that does not exist yields the root item alone, with no error.
TEST(ScanGameFolder, AMissingGameFolderGivesTheRootAlone) {
    testsupport::ScratchFolder scratch;
    EXPECT_EQ(testsupport::DrawTree(workbench::ScanGameFolder(scratch / "gone", "root")), (Lines{"root"}));
}

}  // namespace
