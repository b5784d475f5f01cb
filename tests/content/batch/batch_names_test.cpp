// The batch file names and how they are found in a folder copied from anywhere.
#include "content/batch/batch_names.h"

#include <gtest/gtest.h>

#include "platform/path_text.h"
#include "tests/support/scratch_folder.h"

namespace {

const std::string kSep(1, platform::kPathSeparator);

// A separator is added only when the folder lacks one, so the folder never ends up with two; item
// names take the folder already ending in one, while data-block names accept it either way; pack
// numbers get 8 digits and items 5.
TEST(BatchNames, NumbersArePaddedAndTheFolderGetsOneSeparator) {
    const std::string mods = "mods";
    EXPECT_EQ(content::BatchFolderWithSeparator(mods), mods + kSep);
    EXPECT_EQ(content::BatchFolderWithSeparator(mods + kSep), mods + kSep);
    EXPECT_EQ(content::BatchItemFileName(mods + kSep, 100, 1, ".bmp"), mods + kSep + "00000100_00001.bmp");
    EXPECT_EQ(content::BatchItemFileName(mods + kSep, 15, 2, ".ogg"), mods + kSep + "00000015_00002.ogg");
    EXPECT_EQ(content::BatchDataBlockFileName(mods, 7), mods + kSep + "00000007.data");
    EXPECT_EQ(content::BatchDataBlockFileName(mods + kSep, 7), mods + kSep + "00000007.data");
}

TEST(BatchNames, APackFilterMatchesFilesOnlyInAnyLetterCase) {
    testsupport::ScratchFolder folder;
    // The base ends in a separator, as the batch's folder does.
    const std::string base = platform::Utf8FromPath(folder.Path()) + kSep;
    // Only the start of the name is checked for the pack and the end for the extension: the
    // upper-case ".BMP" still counts for pack 5, and the non-numbered "cover" name still counts
    // for pack 3.
    testsupport::WriteFileBytes(folder / "00000005_00002.BMP", std::vector<std::uint8_t>{1});
    testsupport::WriteFileBytes(folder / "00000003_cover.png", std::vector<std::uint8_t>{1});
    // Ends in ".txt", so it is not a ".bmp" file of pack 4.
    testsupport::WriteFileBytes(folder / "00000004_00001.bmp.txt", std::vector<std::uint8_t>{1});
    // A directory with a matching name is not a file, so pack 6 has none.
    std::filesystem::create_directories(folder / "00000006_00001.ogg");
    testsupport::WriteFileBytes(folder / "00000051_00001.bmp", std::vector<std::uint8_t>{1});
    // Seven digits, so no pack reads this name as its own.
    testsupport::WriteFileBytes(folder / "0000010_00001.bmp", std::vector<std::uint8_t>{1});
    // 50 packs, so the file named for pack 51 lies beyond them and is ignored.
    const content::BatchFolderFiles files(base, 50);
    struct Case {
        std::uint32_t pack;
        const char* extension;
        bool matches;
    };
    const Case cases[] = {
        {5, ".bmp", true},  {5, ".png", false}, {3, ".png", true},   {3, ".bmp", false},
        {4, ".bmp", false}, {6, ".ogg", false}, {50, ".bmp", false},
        {51, ".bmp", false},  // beyond the packs of the data file
        {10, ".bmp", false},  // seven digits are not pack 10's name
    };
    for (const Case& c : cases)
        EXPECT_EQ(files.AnyItemFileOfPack(c.pack, c.extension), c.matches) << c.pack << c.extension;
    // A folder that does not exist gives no match rather than an error.
    EXPECT_FALSE(content::BatchFolderFiles(base + "missing" + kSep, 50).AnyItemFileOfPack(5, ".bmp"));
}

TEST(BatchNames, ANumberedFileIsFoundWhateverTheCaseOfItsName) {
    testsupport::ScratchFolder folder;
    const std::string base = platform::Utf8FromPath(folder.Path()) + kSep;
    testsupport::WriteFileBytes(folder / "00000005_00002.BMP", std::vector<std::uint8_t>{1});
    testsupport::WriteFileBytes(folder / "00000005_00003.bmp", std::vector<std::uint8_t>{1});
    std::filesystem::create_directories(folder / "00000005_00004.bmp");
    testsupport::WriteFileBytes(folder / "00000005.Data", std::vector<std::uint8_t>{1});
    const content::BatchFolderFiles files(base, 6);

    // The path that is returned keeps the name's letter case as it is on disk, not as it was asked
    // for.
    EXPECT_EQ(files.FindItemFile(5, 2, ".bmp"), folder / "00000005_00002.BMP");
    EXPECT_EQ(files.FindItemFile(5, 3, ".bmp"), folder / "00000005_00003.bmp");
    // A directory named like item 4 is not found, just as a missing item 5 is not.
    EXPECT_EQ(files.FindItemFile(5, 4, ".bmp"), std::nullopt);
    EXPECT_EQ(files.FindItemFile(5, 5, ".bmp"), std::nullopt);
    EXPECT_EQ(files.FindDataBlockFile(5), folder / "00000005.Data");
    EXPECT_EQ(files.FindDataBlockFile(6), std::nullopt);
    // The folder as the data-block import names it, without its separator.
    EXPECT_EQ(content::BatchFolderFiles(platform::Utf8FromPath(folder.Path()), 6).FindDataBlockFile(5),
              folder / "00000005.Data");
    // With only 4 packs, pack 5's data file is not looked up although it exists.
    EXPECT_EQ(content::BatchFolderFiles(base, 4).FindDataBlockFile(5), std::nullopt);  // beyond the packs
}

// Kept apart from the tests above: Wine cannot make symbolic links.
TEST(BatchNames, ALinkToAFileCountsAsTheFileAndOtherLinksAsNone) {
    testsupport::ScratchFolder folder;
    const std::string base = platform::Utf8FromPath(folder.Path()) + kSep;
    testsupport::WriteFileBytes(folder / "elsewhere" / "picture.bmp", std::vector<std::uint8_t>{1});
    // The link's own name decides: a ".png" link to a ".bmp" file counts as a ".png" of pack 7,
    // and its path is what FindItemFile gives.
    std::filesystem::create_symlink(folder / "elsewhere" / "picture.bmp", folder / "00000007_00001.png");
    // A link to a directory and a dangling link count as no file.
    std::filesystem::create_directory_symlink(folder / "elsewhere", folder / "00000008_00001.bmp");
    std::filesystem::create_symlink(folder / "gone.g1m", folder / "00000009_00001.g1m");
    const content::BatchFolderFiles files(base, 50);
    EXPECT_TRUE(files.AnyItemFileOfPack(7, ".png"));
    EXPECT_FALSE(files.AnyItemFileOfPack(8, ".bmp"));
    EXPECT_FALSE(files.AnyItemFileOfPack(9, ".g1m"));
    EXPECT_EQ(files.FindItemFile(7, 1, ".png"), folder / "00000007_00001.png");
    EXPECT_EQ(files.FindItemFile(8, 1, ".bmp"), std::nullopt);
    EXPECT_EQ(files.FindItemFile(9, 1, ".g1m"), std::nullopt);
}

}  // namespace
