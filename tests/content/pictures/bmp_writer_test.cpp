/*
 * Checks the BMP writer's exact header and pixel layout at 24 and 32 bits. It also checks that the
 * writer refuses other depths, short pixel buffers and unwritable paths, and that a write cut
 * short leaves the old file in place with no side file. The row-by-row BGRA writer must give the
 * same bytes as converting with BgraToBgr and writing that copy. DXT chain sizes are checked
 * against a table of sizes, mip counts and modes.
 */
#include "content/pictures/bmp_writer.h"

#include <gtest/gtest.h>

#include "content/textures/dxt_chain.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "tests/fixtures/picture_builder.h"
#include "tests/support/scratch_folder.h"

namespace {

using fixtures::Bytes;

std::uint32_t U32(const Bytes& bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (std::uint32_t{bytes[at + 3]} << 24);
}

// A 2 x 2 picture at 24 bits has 12 pixel bytes: 54 + 12 = 66, rounded up to 68. The 6-byte rows
// follow each other with no row padding, and the two bytes of rounding at the end are zero.
TEST(WriteBmpFile, TwentyFourBitRowsAreBackToBackAndTheFileIsRoundedToFourBytes) {
    testsupport::ScratchFolder folder;
    const Bytes pixels = fixtures::PatternBytes(2 * 2 * 3, 1);
    ASSERT_TRUE(content::WriteBmpFile(pixels, 2, 2, folder / "a.bmp", 24));
    const Bytes file = testsupport::ReadFileBytes(folder / "a.bmp");
    ASSERT_EQ(file.size(), 68u);
    // Size 68 at offset 2, pixel data at 54, a 40-byte info header, width 2, height -2 (rows top
    // first), one plane, 24 bits, no compression, and 14 at offset 34, which is the 12 pixel bytes
    // plus their two of rounding.
    const Bytes header = {'B', 'M', 68,   0,    0,    0,    0,    0,    0, 0, 54, 0, 0, 0, 40, 0, 0,  0,
                          2,   0,   0,    0,    0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 24, 0, 0, 0, 0,  0, 14, 0,
                          0,   0,   0x12, 0x0B, 0,    0,    0x12, 0x0B, 0, 0, 0,  0, 0, 0, 0,  0, 0,  0};
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 54), header);
    EXPECT_EQ(Bytes(file.begin() + 54, file.begin() + 66), pixels);
    EXPECT_EQ(Bytes(file.begin() + 66, file.end()), Bytes(2, 0));
}

// A 4 x 4 picture at 32 bits gives 54 + 64 = 118, rounded to 120, with height -4 and 66 bytes
// after the header. The 64 pixel bytes sit unchanged before the two of rounding.
TEST(WriteBmpFile, ThirtyTwoBitPixelsAreStoredUnchanged) {
    testsupport::ScratchFolder folder;
    const Bytes pixels = fixtures::PatternBgra(4, 4, 2);
    ASSERT_TRUE(content::WriteBmpFile(pixels, 4, 4, folder / "b.bmp", 32));
    const Bytes file = testsupport::ReadFileBytes(folder / "b.bmp");
    ASSERT_EQ(file.size(), 120u);
    EXPECT_EQ(U32(file, 2), 120u);
    EXPECT_EQ(U32(file, 22), static_cast<std::uint32_t>(-4));
    EXPECT_EQ(file[28], 32);
    EXPECT_EQ(U32(file, 34), 66u);
    EXPECT_EQ(Bytes(file.begin() + 54, file.end() - 2), pixels);
}

// Depth 16 is refused; so is height 5, which needs 80 bytes where only 64 are given, and so is a
// path whose folders don't exist. None of these leaves c.bmp behind.
TEST(WriteBmpFile, RefusesOtherDepthsShortPixelsAndUnwritablePaths) {
    testsupport::ScratchFolder folder;
    const Bytes pixels(4 * 4 * 4, 9);
    EXPECT_FALSE(content::WriteBmpFile(pixels, 4, 4, folder / "c.bmp", 16));
    EXPECT_FALSE(content::WriteBmpFile(pixels, 4, 5, folder / "c.bmp", 32));
    EXPECT_FALSE(content::WriteBmpFile(pixels, 4, 4, folder / "no" / "such" / "c.bmp", 32));
    EXPECT_FALSE(std::filesystem::exists(folder / "c.bmp"));
}

// The converter's input is written from B, G, R, A rows: at 24 bits their alpha is dropped a
// run of rows at a time, so a picture of several runs and rows of any width must come out as
// the file of its B, G, R copy would.
TEST(WriteBgraAsBmpFile, WritesTheSameFileAsTheCopyOfItsPixelsWould) {
    // Width 5 gives rows of 15 bytes at 24 bits, which is not a multiple of four. 1000 x 700 spans
    // several runs of rows, and 1 x 1 is the smallest case.
    for (const auto& [width, height] : {std::pair{2u, 2u}, {5u, 3u}, {1u, 1u}, {1000u, 700u}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        testsupport::ScratchFolder folder;
        const Bytes bgra = fixtures::PatternBgra(width, height, width + height);
        const Bytes bgr = content::BgraToBgr(bgra, width, height).result.value();
        ASSERT_TRUE(content::WriteBmpFile(bgr, width, height, folder / "copy24.bmp", 24));
        ASSERT_TRUE(content::WriteBgraAsBmpFile(bgra, width, height, folder / "rows24.bmp", 24));
        ASSERT_TRUE(content::WriteBmpFile(bgra, width, height, folder / "copy32.bmp", 32));
        ASSERT_TRUE(content::WriteBgraAsBmpFile(bgra, width, height, folder / "rows32.bmp", 32));
        const Bytes file24 = testsupport::ReadFileBytes(folder / "rows24.bmp");
        // The 24-bit file is rounded as a whole, not per row: 5 x 3 gives 54 + 45 = 99, so the
        // file is 100 bytes.
        EXPECT_EQ(file24.size(), (54 + bgr.size() + 3) / 4 * 4);
        EXPECT_EQ(file24, testsupport::ReadFileBytes(folder / "copy24.bmp"));
        EXPECT_EQ(testsupport::ReadFileBytes(folder / "rows32.bmp"), testsupport::ReadFileBytes(folder / "copy32.bmp"));
    }
}

TEST(WriteBgraAsBmpFile, RefusesShortPixelsAndAFailedWriteKeepsTheOldFile) {
    testsupport::ScratchFolder folder;
    const Bytes bgra(4 * 4 * 4, 9);
    // A buffer of 63 bytes for 4 x 4, and depth 16, are both refused before anything is written.
    EXPECT_FALSE(content::WriteBgraAsBmpFile(std::span(bgra).first(4 * 4 * 4 - 1), 4, 4, folder / "d.bmp", 24));
    EXPECT_FALSE(content::WriteBgraAsBmpFile(bgra, 4, 4, folder / "d.bmp", 16));
    EXPECT_FALSE(std::filesystem::exists(folder / "d.bmp"));

    // An existing 7-byte file must survive a write that fails partway.
    testsupport::WriteFileBytes(folder / "d.bmp", Bytes(7, 1));
    platform::SetWriteBudgetForTests(60);  // the header and part of the first row
    EXPECT_FALSE(content::WriteBgraAsBmpFile(bgra, 4, 4, folder / "d.bmp", 24));
    // The budget is lifted again before the checks, so later writes are not cut short.
    platform::SetWriteBudgetForTests(std::nullopt);
    EXPECT_EQ(testsupport::ReadFileBytes(folder / "d.bmp"), Bytes(7, 1));
    // No side file is left beside the target after the failure.
    EXPECT_FALSE(std::filesystem::exists(platform::SideFileFor(folder / "d.bmp")));
}

TEST(BgraToBgr, DropsTheAlphaByteOfEveryPixel) {
    const Bytes pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // A 3 x 1 picture takes 12 bytes and keeps 9; 2 x 2 would need 16 of the 12 given, so there is
    // no result.
    EXPECT_EQ(content::BgraToBgr(pixels, 3, 1).result, (Bytes{1, 2, 3, 5, 6, 7, 9, 10, 11}));
    EXPECT_FALSE(content::BgraToBgr(pixels, 2, 2).result);
}

// One row of the chain-size table: picture size, mip count, mode and the expected byte count.
struct ChainCase {
    std::uint32_t width;
    std::uint32_t height;
    int mips;
    int mode;
    std::uint64_t size;
};

// Modes 1 and 2 take half a byte a pixel, at least 8 bytes (one block) per level; modes 3 and 5
// take one byte a pixel, at least 16. Each level halves both sides, stopping at 1. For 256 x 256
// with 9 mips in mode 1: 32768 + 8192 + 2048 + 512 + 128 + 32 + 8, then 8 each for 2 x 2 and 1 x
// 1, gives 43704. A mip count of 0 or below counts as one level.
TEST(GetDxtChainSize, CountsHalfOrOneBytePerPixelWithAOneBlockMinimum) {
    const ChainCase cases[] = {
        {256, 256, 9, 1, 43704},
        {256, 256, 9, 2, 43704},
        {256, 256, 9, 5, 87408},
        {4, 4, 0, 2, 8},
        {4, 4, -3, 5, 16},
        {8, 2, 1, 1, 8},
        {256, 64, 9, 1, 10944},
        {1, 1, 3, 1, 24},
        {1, 1, 1, 3, 16},
        {32768, 32768, 1, 5, 1ull << 30},
        {65535, 65535, 1, 5, 65535ull * 65535},
    };
    for (const ChainCase& c : cases)
        EXPECT_EQ(content::GetDxtChainSize(c.width, c.height, c.mips, c.mode), c.size)
            << c.width << "x" << c.height << " mips " << c.mips << " mode " << c.mode;
}

}  // namespace
