// The batch file names and how they are found in a folder copied from anywhere.
#include "content/batch/batch_names.h"

#include <gtest/gtest.h>

#include "platform/path_text.h"
#include "tests/support/scratch_folder.h"

namespace {

const std::string kSep(1, platform::kPathSeparator);

TEST(BatchNames, NumbersArePaddedAndTheFolderGetsOneSeparator) {
    const std::string mods = "mods";
    EXPECT_EQ(content::BatchFolderWithSeparator(mods), mods + kSep);
    EXPECT_EQ(content::BatchFolderWithSeparator(mods + kSep), mods + kSep);
    EXPECT_EQ(content::BatchItemFileName(mods + kSep, 100, 1, ".bmp"), mods + kSep + "00000100_00001.bmp");
    EXPECT_EQ(content::BatchItemFileName(mods + kSep, 15, 2, ".ogg"), mods + kSep + "00000015_00002.ogg");
    EXPECT_EQ(content::BatchDataBlockFileName(mods, 7), mods + kSep + "00000007.data");
    EXPECT_EQ(content::BatchDataBlockFileName(mods + kSep, 7), mods + kSep + "00000007.data");
    EXPECT_EQ(content::BatchPackPattern(mods + kSep, 3, ".png"), mods + kSep + "00000003_*.png");
}

TEST(BatchNames, APackFilterMatchesFilesOnlyInAnyLetterCase) {
    testsupport::ScratchFolder folder;
    const std::string base = platform::Utf8FromPath(folder.Path()) + kSep;
    testsupport::WriteFileBytes(folder / "00000005_00002.BMP", std::vector<std::uint8_t>{1});
    testsupport::WriteFileBytes(folder / "00000003_cover.png", std::vector<std::uint8_t>{1});
    testsupport::WriteFileBytes(folder / "00000004_00001.bmp.txt", std::vector<std::uint8_t>{1});
    std::filesystem::create_directories(folder / "00000006_00001.ogg");
    struct Case {
        std::uint32_t pack;
        const char* extension;
        bool matches;
    };
    const Case cases[] = {
        {5, ".bmp", true},  {5, ".png", false}, {3, ".png", true},   {3, ".bmp", false},
        {4, ".bmp", false}, {6, ".ogg", false}, {50, ".bmp", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(content::AnyFileMatches(content::BatchPackPattern(base, c.pack, c.extension)), c.matches)
            << c.pack << c.extension;
    EXPECT_FALSE(content::AnyFileMatches(base + "missing" + kSep + "00000005_*.bmp"));
}

TEST(BatchNames, ANumberedFileIsFoundWhateverTheCaseOfItsName) {
    testsupport::ScratchFolder folder;
    const std::string base = platform::Utf8FromPath(folder.Path()) + kSep;
    testsupport::WriteFileBytes(folder / "00000005_00002.BMP", std::vector<std::uint8_t>{1});
    testsupport::WriteFileBytes(folder / "00000005_00003.bmp", std::vector<std::uint8_t>{1});
    std::filesystem::create_directories(folder / "00000005_00004.bmp");

    EXPECT_EQ(content::FindBatchFile(base + "00000005_00002.bmp"), folder / "00000005_00002.BMP");
    EXPECT_EQ(content::FindBatchFile(base + "00000005_00003.bmp"), folder / "00000005_00003.bmp");
    EXPECT_EQ(content::FindBatchFile(base + "00000005_00004.bmp"), std::nullopt);
    EXPECT_EQ(content::FindBatchFile(base + "00000005_00005.bmp"), std::nullopt);
}

}  // namespace
