/*
 * Tests the single-thread decoder that turns 4×4 compressed blocks into B, G, R, A bytes. Modes 1
 * and 2 use 8-byte colour blocks, while modes 3 and 5 put an 8-byte alpha part before the colour
 * block. Helpers build blocks with the texture fixtures and read single pixels back from a buffer
 * prefilled with a marker byte, so untouched bytes show. The cases pin the 5-6-5 colour expansion,
 * each mode's palette rules, the alpha tables and their bit layout, block order, and the refusals
 * that leave the output unchanged.
 */
#include "content/textures/dxt_decoder.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/fixtures/texture_builder.h"

namespace {

using fixtures::Bytes;
using Pixel = std::array<int, 4>;  // B, G, R, A

Bytes DecodeOneBlock(const Bytes& block, int mode) {
    // The marker fill shows bytes the decode never wrote; one 4×4 block fills all 64 bytes.
    Bytes pixels(64, 0xCD);
    EXPECT_TRUE(content::DecodeDxtBlocks(pixels, block, 4, 4, mode));
    return pixels;
}

Pixel PixelAt(const Bytes& pixels, std::size_t width, std::size_t x, std::size_t y) {
    const std::size_t at = 4 * (y * width + x);
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

// The pixel every index of a uniform block decodes to, in a colour-block mode.
Pixel Uniform(std::uint16_t c0, std::uint16_t c1, unsigned index, int mode) {
    return PixelAt(DecodeOneBlock(fixtures::UniformColourBlock(c0, c1, index), mode), 4, 0, 0);
}

// Both alpha ends at 255 and every index 0 give alpha 255 in mode 5, turning a colour block into a
// 16-byte opaque block.
Bytes WithOpaqueAlpha(const Bytes& colourBlock) {
    Bytes block = fixtures::AlphaBlock(255, 255, {});
    fixtures::AppendBytes(block, colourBlock);
    return block;
}

TEST(DxtColourExpansion, TruncatesInsteadOfReplicatingBits) {
    // Each channel scales as value·255/max with the fraction dropped. Green 62 of 63 gives 250.95
    // → 250, where copying high bits down would give 251. Red 30 of 31 gives 246, and green 21
    // gives exactly 85.
    const std::pair<std::uint16_t, Pixel> cases[] = {
        {0x0000, {0, 0, 0, 255}},        {0xFFFF, {255, 255, 255, 255}},
        {0x0004, {32, 0, 0, 255}},       {16 << 5, {0, 64, 0, 255}},
        {21 << 5, {0, 85, 0, 255}},      {0xF800, {0, 0, 255, 255}},
        {(1 << 11) | 1, {8, 0, 8, 255}}, {(30 << 11) | (62 << 5) | 30, {246, 250, 246, 255}},
    };
    for (const auto& [word, expected] : cases) {
        SCOPED_TRACE(word);
        // c0 = c1: four colours in every mode, index 0 is p0.
        for (int mode : {1, 2}) EXPECT_EQ(Uniform(word, word, 0, mode), expected);
        EXPECT_EQ(
            PixelAt(DecodeOneBlock(WithOpaqueAlpha(fixtures::UniformColourBlock(word, word, 0)), 5), 4, 0, 0),
            expected);
    }
}

TEST(DxtPalette, RedOverBlueGivesFourColoursInEveryMode) {
    const Bytes red = fixtures::ColourBlock(0xF800, 0x001F, {0xE4, 0xE4, 0xE4, 0xE4});  // columns use 0,1,2,3
    // Index bytes 0xE4 give columns 0 to 3 the indices 0, 1, 2 and 3. Red c0 above blue c1 makes
    // four colours, and index 2 is two parts red to one part blue: 170 red and 85 blue.
    for (int mode : {1, 2, 3, 5}) {
        SCOPED_TRACE(mode);
        const Bytes block = mode <= 2 ? red : WithOpaqueAlpha(red);
        const Bytes pixels = DecodeOneBlock(block, mode);
        const int alpha = mode == 3 ? 0 : 255;  // mode 3 takes its levels from zero bytes here
        EXPECT_EQ(PixelAt(pixels, 4, 0, 0), (Pixel{0, 0, 255, alpha}));
        EXPECT_EQ(PixelAt(pixels, 4, 1, 0), (Pixel{255, 0, 0, alpha}));
        EXPECT_EQ(PixelAt(pixels, 4, 2, 0), (Pixel{85, 0, 170, alpha}));
        EXPECT_EQ(PixelAt(pixels, 4, 3, 0), (Pixel{170, 0, 85, alpha}));
    }
}

struct ColourModeCase {
    const char* name;
    std::uint16_t c0;
    std::uint16_t c1;
    int mode;
    Pixel index2;
    Pixel index3;
};

TEST(DxtPalette, ThreeColourBlocksAndOneBitAlpha) {
    const std::uint16_t blue = 0x001F;
    const std::uint16_t red = 0xF800;
    // With c0 below c1, index 2 is the midpoint (255/2 = 127 in red and blue) and index 3 is
    // black, clear only in mode 1. With c0 equal to c1, every index takes p0's colour and mode 1
    // still clears index 3. With c0 above c1, all four colours stay opaque.
    const ColourModeCase cases[] = {
        {"mode 2, c0 < c1: black opaque", blue, red, 2, {127, 0, 127, 255}, {0, 0, 0, 255}},
        {"mode 1, c0 < c1: black clear", blue, red, 1, {127, 0, 127, 255}, {0, 0, 0, 0}},
        {"mode 1, c0 = c1: p0 clear", red, red, 1, {0, 0, 255, 255}, {0, 0, 255, 0}},
        {"mode 2, c0 = c1: p0 opaque", red, red, 2, {0, 0, 255, 255}, {0, 0, 255, 255}},
        {"mode 1, c0 > c1: all opaque", red, blue, 1, {85, 0, 170, 255}, {170, 0, 85, 255}},
    };
    for (const ColourModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Uniform(c.c0, c.c1, 2, c.mode), c.index2);
        EXPECT_EQ(Uniform(c.c0, c.c1, 3, c.mode), c.index3);
        // Indices 0 and 1 stay opaque in every case.
        EXPECT_EQ(Uniform(c.c0, c.c1, 0, c.mode)[3], 255);
        EXPECT_EQ(Uniform(c.c0, c.c1, 1, c.mode)[3], 255);
    }
}

TEST(DxtAlpha, InterpolatedTablesOfMode5) {
    std::array<std::uint8_t, 16> indices{};
    for (int n = 0; n < 16; ++n) indices[n] = static_cast<std::uint8_t>(n % 8);
    // When the first end is above the second, there are eight levels rounded to nearest, e.g.
    // (6·200 + 10)/7 = 172.86 → 173. Otherwise there are six levels between the ends, plus 0 at
    // index 6 and 255 at index 7, as in (4·0 + 255)/5 = 51.
    const std::pair<std::array<std::uint8_t, 2>, std::array<int, 8>> cases[] = {
        {{255, 0}, {255, 0, 219, 182, 146, 109, 73, 36}},
        {{0, 255}, {0, 255, 51, 102, 153, 204, 0, 255}},
        {{100, 100}, {100, 100, 100, 100, 100, 100, 0, 255}},
        {{200, 10}, {200, 10, 173, 146, 119, 91, 64, 37}},
    };
    for (const auto& [ends, table] : cases) {
        SCOPED_TRACE(ends[0]);
        Bytes block = fixtures::AlphaBlock(ends[0], ends[1], indices);
        fixtures::AppendBytes(block, fixtures::UniformColourBlock(0xFFFF, 0xFFFF, 0));
        const Bytes pixels = DecodeOneBlock(block, 5);
        // Indices cycle 0 to 7, so pixel n takes the table entry n mod 8.
        for (int n = 0; n < 16; ++n) EXPECT_EQ(pixels[4 * n + 3], table[n % 8]) << "pixel " << n;
    }
}

TEST(DxtAlpha, IndicesThatCrossByteBoundariesLandOnTheirPixel) {
    // Pixel 5 uses bits 15 to 17, pixel 10 bits 30 to 32: both straddle two bytes.
    std::array<std::uint8_t, 16> indices{};
    indices[5] = 7;
    indices[10] = 5;
    indices[15] = 3;
    Bytes block = fixtures::AlphaBlock(255, 0, indices);
    fixtures::AppendBytes(block, fixtures::UniformColourBlock(0, 0, 0));
    const Bytes pixels = DecodeOneBlock(block, 5);
    for (int n = 0; n < 16; ++n) {
        // With ends 255 and 0, index 7 gives 36, index 5 gives 109, index 3 gives 182, and index 0
        // elsewhere gives 255.
        const int expected = n == 5 ? 36 : n == 10 ? 109 : n == 15 ? 182 : 255;
        EXPECT_EQ(pixels[4 * n + 3], expected) << "pixel " << n;
    }
}

TEST(DxtAlpha, Mode3TakesTwoBitLevelsFromBytesFourToSeven) {
    // Bytes 0 to 3 are ignored. Each later byte holds the two-bit levels of four pixels, low bits
    // first, scaled by 0x55: 0xE4 gives 0, 0x55, 0xAA, 0xFF, and 0x1B gives the reverse.
    Bytes block = {0xAA, 0xBB, 0xCC, 0xDD, 0xE4, 0x1B, 0x00, 0xFF};
    fixtures::AppendBytes(block, fixtures::UniformColourBlock(0x001F, 0x001F, 0));
    const Bytes pixels = DecodeOneBlock(block, 3);
    const int expected[16] = {0, 0x55, 0xAA, 0xFF, 0xFF, 0xAA, 0x55, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    for (int n = 0; n < 16; ++n) EXPECT_EQ(pixels[4 * n + 3], expected[n]) << "pixel " << n;
}

// The preview's opaque decode: the stored decode's colours with every decoded alpha 255, in
// every mode and whatever the alpha part holds (transparent index 3 of mode 1 included), and the
// pixels beyond the last block left as they were.
TEST(DxtAlpha, AnOpaqueDecodeGivesTheStoredColoursWithFullAlpha) {
    const struct {
        std::uint32_t width, height;
    } sizes[] = {{4, 4}, {64, 8}, {10, 6}};
    for (int mode : {1, 2, 3, 5}) {
        for (const auto [width, height] : sizes) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << width << " x " << height);
            const Bytes blocks = fixtures::PatternBytes(
                std::size_t{width / 4} * (height / 4) * content::DxtBlockBytes(mode), 11 + mode);
            // For 10 × 6 only an 8 × 4 area is covered by whole blocks; the rest keeps the marker,
            // alpha included, in both decodes.
            Bytes expected(std::size_t{width} * height * 4, 0xCD);
            Bytes opaque = expected;
            ASSERT_TRUE(content::DecodeDxtBlocks(expected, blocks, width, height, mode));
            ASSERT_TRUE(
                content::DecodeDxtBlocks(opaque, blocks, width, height, mode, content::DecodedAlpha::Opaque));
            // Only pixels inside whole blocks get alpha 255 in the expected buffer.
            for (std::uint32_t y = 0; y < height / 4 * 4; ++y)
                for (std::uint32_t x = 0; x < width / 4 * 4; ++x) expected[4 * (y * width + x) + 3] = 0xFF;
            EXPECT_EQ(opaque, expected);
        }
    }
}

TEST(DxtLayout, BlocksFollowInRowMajorOrderAndColumnsUseLowBitsFirst) {
    // 8 x 8: four blocks, each uniform in its own colour, the first with a pattern in row 1.
    const std::uint16_t colours[4] = {0x001F, 0x07E0, 0xF800, 0xFFFF};
    // Byte 1 holds row 1, and 0x04 sets bits 2 and 3 to 1, so column 1 of row 1 takes index 1,
    // which is c1 black. Blue over black keeps four opaque colours.
    Bytes blocks =
        fixtures::ColourBlock(colours[0], 0x0000, {0x00, 0x04, 0x00, 0x00});  // row 1, column 1: index 1
    for (int b = 1; b < 4; ++b)
        fixtures::AppendBytes(blocks, fixtures::UniformColourBlock(colours[b], colours[b], 0));
    Bytes pixels(8 * 8 * 4);
    ASSERT_TRUE(content::DecodeDxtBlocks(pixels, blocks, 8, 8, 2));
    // Blocks fill left to right, then top to bottom: (7,0) is green from block 1, (0,7) is red
    // from block 2, and (4,3) and (3,4) check the seams.
    EXPECT_EQ(PixelAt(pixels, 8, 0, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(pixels, 8, 1, 1), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(PixelAt(pixels, 8, 0, 1), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(pixels, 8, 7, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(PixelAt(pixels, 8, 0, 7), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(pixels, 8, 7, 7), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(PixelAt(pixels, 8, 4, 3), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(PixelAt(pixels, 8, 3, 4), (Pixel{0, 0, 255, 255}));
}

TEST(DxtLayout, SidesBelowFourDecodeNoBlockAndFourByFourDecodesOne) {
    const Bytes block = fixtures::UniformColourBlock(0xFFFF, 0xFFFF, 0);
    // Any side below 4 gives no whole block, so the call succeeds and leaves the fill untouched.
    for (const auto& [w, h] : {std::pair{2u, 2u}, {1u, 8u}, {8u, 2u}, {1u, 1u}}) {
        Bytes pixels(4 * w * h, 0x11);
        Bytes blocks = block;
        fixtures::AppendBytes(blocks, block);
        EXPECT_TRUE(content::DecodeDxtBlocks(pixels, blocks, w, h, 2));
        EXPECT_EQ(pixels, Bytes(4 * w * h, 0x11)) << w << "x" << h;
    }
    Bytes twoBlocks = block;
    fixtures::AppendBytes(twoBlocks, fixtures::UniformColourBlock(0, 0, 0));
    // With two blocks given for a 4 × 4 image, only the first is decoded, which is opaque white in
    // mode 1.
    EXPECT_EQ(DecodeOneBlock(twoBlocks, 1), Bytes(64, 255));
}

TEST(DxtLayout, ShortSpansAndUnknownModesWriteNothing) {
    const Bytes colour = fixtures::UniformColourBlock(0xFFFF, 0xFFFF, 0);
    struct Case {
        const char* name;
        std::size_t pixelBytes;
        Bytes blocks;
        int mode;
    };
    // 63 bytes are one short of 4·4·4. A mode 2 block needs 8 bytes and a mode 5 block needs 16,
    // and modes 0, 4 and 6 are unknown. Each case returns false without touching the output.
    const Case cases[] = {
        {"short output", 63, colour, 2},
        {"short blocks, mode 2", 64, Bytes(7), 2},
        {"short blocks, mode 5", 64, colour, 5},
        {"mode 0", 64, WithOpaqueAlpha(colour), 0},
        {"mode 4", 64, WithOpaqueAlpha(colour), 4},
        {"mode 6", 64, WithOpaqueAlpha(colour), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes pixels(c.pixelBytes, 0x22);
        EXPECT_FALSE(content::DecodeDxtBlocks(pixels, c.blocks, 4, 4, c.mode));
        EXPECT_EQ(pixels, Bytes(c.pixelBytes, 0x22));
    }
}

TEST(DxtLayout, RandomBlocksNeverFailOrStrayOutsideTheirBuffers) {
    // Width and height each run through 4, 8, 16 and 32, so the 64 seeds cover every pairing four
    // times.
    for (std::uint32_t seed = 0; seed < 64; ++seed) {
        const std::uint32_t w = 4u << (seed % 4);
        const std::uint32_t h = 4u << ((seed / 4) % 4);
        for (int mode : {1, 2, 3, 5}) {
            // Modes 1 and 2 use half a byte per pixel and modes 3 and 5 one byte, so a 16 × 8 mode
            // 5 image takes 128 bytes, eight 16-byte blocks.
            const Bytes blocks = fixtures::PatternBytes(w * h * (mode <= 2 ? 1 : 2) / 2, seed);
            Bytes pixels(4 * w * h);
            ASSERT_TRUE(content::DecodeDxtBlocks(pixels, blocks, w, h, mode));
        }
    }
}

}  // namespace
