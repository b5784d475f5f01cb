/*
 * Checks folder helpers on real entries in a scratch folder. DeleteFolderTree removes a tree
 * without following links and refuses paths that are empty, relative or name the root. FlushFolder
 * accepts only existing folders, ListFolder returns sorted entries with folder and link flags, and
 * ClearReadOnly restores the owner's write permission.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "tests/support/scratch_folder.h"

namespace {

using testsupport::ScratchFolder;
using testsupport::WriteFileBytes;
namespace fs = std::filesystem;

// One directory link and one file link point outside the tree. Deleting must remove the links
// themselves and leave keep.txt in place.
TEST(DeleteFolderTree, DeletesNestedFoldersButNeverFollowsLinks) {
    ScratchFolder scratch;
    const fs::path outside = scratch / "outside";
    WriteFileBytes(outside / "keep.txt", std::vector<std::uint8_t>{1});
    const fs::path tree = scratch / "Cache";
    WriteFileBytes(tree / "a.bin", std::vector<std::uint8_t>{1});
    WriteFileBytes(tree / "sub" / "deeper" / "b.bin", std::vector<std::uint8_t>{2});
    fs::create_directory_symlink(outside, tree / "sub" / "link-to-outside");
    fs::create_symlink(outside / "keep.txt", tree / "file-link");

    EXPECT_TRUE(platform::DeleteFolderTree(tree));
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

// Nothing to delete counts as success.
TEST(DeleteFolderTree, MissingFolderIsNoError) {
    ScratchFolder scratch;
    EXPECT_TRUE(platform::DeleteFolderTree(scratch / "nothing-here"));
}

// "/.", "//" and "/tmp/.." all name the root, so each is refused along with the empty and relative
// paths.
TEST(DeleteFolderTree, RefusesEmptyRelativeAndRootPaths) {
    for (const char* path : {"", "Cache", "relative/dir", "/", "//", "/.", "/tmp/.."}) {
        EXPECT_FALSE(platform::DeleteFolderTree(path)) << path;
    }
    // Confirms the refused calls removed nothing under the root.
    EXPECT_TRUE(fs::exists("/tmp"));
}

// symlink_status looks at the link itself, because exists on a plain path would follow the link to
// "real".
TEST(DeleteFolderTree, ALinkNamedAsTheFolderIsRemovedNotFollowed) {
    ScratchFolder scratch;
    WriteFileBytes(scratch / "real" / "x", std::vector<std::uint8_t>{1});
    fs::create_directory_symlink(scratch / "real", scratch / "Cache");
    EXPECT_TRUE(platform::DeleteFolderTree(scratch / "Cache"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(scratch / "Cache")));
    EXPECT_TRUE(fs::exists(scratch / "real" / "x"));
}

// A file path and a missing path are refused, because only an existing folder can be flushed.
TEST(FlushFolder, FlushesARealFolderAndRefusesWhatIsNone) {
    ScratchFolder scratch;
    WriteFileBytes(scratch / "file", std::vector<std::uint8_t>{1});
    EXPECT_TRUE(platform::FlushFolder(scratch.Path()));
    EXPECT_TRUE(platform::FlushFolder(platform::FolderOf(scratch / "file")));
    // A bare file name lies in the working folder, which can be flushed too.
    EXPECT_TRUE(platform::FlushFolder(platform::FolderOf("file")));
    EXPECT_FALSE(platform::FlushFolder(scratch / "file"));
    EXPECT_FALSE(platform::FlushFolder(scratch / "missing"));
}

// The link "c" points to a folder. Only its link flag is checked here, not whether it counts as a
// folder.
TEST(ListFolder, SortedWithKindsAndLinksMarked) {
    ScratchFolder scratch;
    WriteFileBytes(scratch / "b.bin", std::vector<std::uint8_t>{1});
    fs::create_directory(scratch / "a");
    fs::create_directory_symlink(scratch / "a", scratch / "c");
    const auto entries = platform::ListFolder(scratch.Path());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "a");
    EXPECT_TRUE(entries[0].isFolder);
    EXPECT_FALSE(entries[0].isLink);
    EXPECT_EQ(entries[1].name, "b.bin");
    EXPECT_FALSE(entries[1].isFolder);
    EXPECT_EQ(entries[2].name, "c");
    EXPECT_TRUE(entries[2].isLink);
    // A missing folder lists as empty rather than failing.
    EXPECT_TRUE(platform::ListFolder(scratch / "missing").empty());
}

// The file is left readable by the owner only, so success must put the owner write bit back.
TEST(ClearReadOnly, MakesTheFileWritable) {
    ScratchFolder scratch;
    const fs::path file = scratch / "LINKDATA.IDX";
    WriteFileBytes(file, std::vector<std::uint8_t>{1});
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_TRUE(platform::ClearReadOnly(file));
    EXPECT_NE(fs::status(file).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_FALSE(platform::ClearReadOnly(scratch / "missing"));
}

}  // namespace
