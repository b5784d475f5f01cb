/*
 * Checks how FolderFileIndex resolves a requested name inside one folder. An exact spelling wins
 * first, otherwise a match in any case, taking the first in name order when several exist. Links
 * that lead to a file are found even when their target lies outside, but folders, links to
 * folders, broken links and requests with path parts are not. The empty name is also not found. An
 * index built on a missing folder finds nothing.
 */
#include "platform/file_lookup.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_folder.h"

namespace {

using testsupport::ScratchFolder;
using testsupport::WriteFileBytes;
namespace fs = std::filesystem;

// One request and its expected result. Found is given relative to the indexed folder.
struct LookupCase {
    const char* asked;
    const char* found;  // nullptr: nothing found
};

TEST(FolderFileIndex, FindsTheExactNameFirstThenAnyCaseButNothingOutsideTheFolder) {
    ScratchFolder scratch;
    const fs::path folder = scratch / "batch";
    const std::vector<std::uint8_t> bytes{1};
    WriteFileBytes(folder / "00000005_00002.BMP", bytes);
    WriteFileBytes(folder / "00000005_00003.png", bytes);
    WriteFileBytes(folder / "00000005_00003.PNG", bytes);
    WriteFileBytes(folder / "00000005_00004.Png", bytes);
    WriteFileBytes(folder / "00000005_00004.pNG", bytes);
    fs::create_directories(folder / "00000005_00005.bmp");
    WriteFileBytes(scratch / "outside.bmp", bytes);
    fs::create_symlink(scratch / "outside.bmp", folder / "00000005_00006.BMP");
    fs::create_symlink(scratch / "outside.bmp", folder / "00000005_00007.bmp");
    fs::create_directory_symlink(folder / "00000005_00005.bmp", folder / "00000005_00009.bmp");
    fs::create_symlink(scratch / "gone.bmp", folder / "00000005_00010.bmp");
    WriteFileBytes(folder / "sub" / "inner.bmp", bytes);
    // The index is built only after every entry exists, so each case below sees the full folder.
    const platform::FolderFileIndex index(folder);

    // For the .png request of 00004, "Png" beats "pNG" because byte order puts 'P' (0x50) before
    // 'p' (0x70).
    for (const LookupCase& c : {
             LookupCase{"00000005_00002.bmp", "00000005_00002.BMP"},
             LookupCase{"00000005_00002.BMP", "00000005_00002.BMP"},
             LookupCase{"00000005_00003.png", "00000005_00003.png"},
             LookupCase{"00000005_00003.PNG", "00000005_00003.PNG"},
             LookupCase{"00000005_00004.png", "00000005_00004.Png"},  // the first in name order
             LookupCase{"00000005_00005.bmp", nullptr},               // a folder
             LookupCase{"00000005_00006.bmp", "00000005_00006.BMP"},  // a link to a file, other case
             LookupCase{"00000005_00007.bmp", "00000005_00007.bmp"},  // a link to a file, exact name
             LookupCase{"00000005_00008.bmp", nullptr},
             LookupCase{"00000005_00009.bmp", nullptr},  // a link to a folder
             LookupCase{"00000005_00010.bmp", nullptr},  // a link to nothing
             LookupCase{"../outside.bmp", nullptr},
             LookupCase{"sub/inner.bmp", nullptr},
             LookupCase{"..", nullptr},
             LookupCase{"", nullptr},
         }) {
        SCOPED_TRACE(c.asked);
        const std::optional<fs::path> found = index.Find(c.asked);
        if (!c.found) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        // Comparing against folder / found checks that the stored spelling is returned, not the
        // requested one.
        EXPECT_EQ(*found, folder / c.found);
    }
    EXPECT_FALSE(platform::FolderFileIndex(scratch / "missing").Find("00000005_00002.bmp"));
}

}  // namespace
