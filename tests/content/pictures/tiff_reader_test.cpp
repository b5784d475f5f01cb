// TIFF files through libtiff from memory: the forms editors write come out as straight B, G, R,
// A; sizes beyond the limits or the file, damaged data and forms libtiff does not decode give no
// picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "content/pictures/tiff_reader.h"
#include "tests/content/pictures/refused_without_allocating.h"
#include "tests/fixtures/library_pictures.h"
#include "tests/fixtures/picture_builder.h"

namespace {

using fixtures::Bytes;
using fixtures::TiffSpec;

// These are TIFF photometric interpretation codes.
constexpr std::uint16_t kWhiteIsZero = 0, kBlackIsZero = 1, kRgb = 2, kPalette = 3, kCmyk = 5;
// These are TIFF ExtraSamples codes: 1 marks premultiplied alpha and 2 marks straight alpha.
constexpr std::uint16_t kAssociatedAlpha = 1, kStraightAlpha = 2;
// These are TIFF compression codes; the specs write the literal 1 for no compression.
constexpr std::uint16_t kLzw = 5, kJpeg = 7, kDeflate = 8, kPackBits = 32773;

TEST(DecodeTiff, FormsThatEditorsWriteGiveStraightBgra) {
    const Bytes pattern = fixtures::PatternBgra(20, 18, 7);  // every channel varies, alpha too
    Bytes opaque = pattern;
    // Every fourth byte, starting at byte 3, is alpha; it is set to 255 for cases whose files
    // carry no alpha.
    for (std::size_t at = 3; at < opaque.size(); at += 4) opaque[at] = 255;
    const Bytes rgb = fixtures::RgbOfBgra(opaque);
    // 16-bit samples of v x 257, which libtiff scales to v exactly.
    Bytes rgb16;
    // Both bytes of each sample are equal, so the value is v * 257 whichever byte order is used:
    // 200 becomes 0xC8C8.
    for (const std::uint8_t sample : rgb) rgb16.insert(rgb16.end(), {sample, sample});

    // This case stores four samples with straight alpha, so the expected output is the pattern
    // unchanged.
    TiffSpec straight{20, 18, kRgb, 8, 4, {kStraightAlpha}, 1, kLzw, false, 0, 0, 1, {}, {}};
    straight.samples = fixtures::RgbaOfBgra(pattern);
    TiffSpec plain{20, 18, kRgb, 8, 3, {}, 1, 1, false, 0, 0, 1, {}, {}};
    plain.samples = rgb;
    TiffSpec deep = plain;
    deep.bitsPerSample = 16;
    deep.compression = kDeflate;
    deep.samples = rgb16;
    TiffSpec planes = plain;
    planes.separatePlanes = true;
    planes.compression = kPackBits;
    TiffSpec tiles = straight;
    // With 16-pixel tiles, 20 x 18 needs 2 x 2 tiles covering 32 x 32, so the right and bottom
    // tiles are only partly filled.
    tiles.tileSide = 16;
    tiles.compression = kDeflate;
    TiffSpec strips = plain;
    // 18 rows in strips of five make four strips, and the last one holds 3 rows.
    strips.rowsPerStrip = 5;
    strips.compression = kLzw;

    struct Case {
        const char* name;
        TiffSpec spec;
        Bytes bgra;
    };
    const Case cases[] = {
        {"RGB, one strip", plain, opaque},
        {"RGB and straight alpha, LZW", straight, pattern},
        {"16 bits per sample, Deflate", deep, opaque},
        {"separate planes, PackBits", planes, opaque},
        {"tiles over a picture that does not fill them", tiles, pattern},
        {"strips of five rows", strips, opaque},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const content::PictureLoad load = content::DecodeTiff(fixtures::EncodeTiff(c.spec));
        ASSERT_TRUE(load.picture);
        EXPECT_EQ(load.picture->width, 20u);
        EXPECT_EQ(load.picture->height, 18u);
        EXPECT_EQ(load.picture->pixels, c.bgra);
    }
}

TEST(DecodeTiff, GreyPaletteCmykAlphaAndOrientationGiveBgra) {
    std::vector<std::uint16_t> map(3 * 256, 0);
    // The colour map holds three blocks of 256 16-bit entries: red, then green, then blue.
    map[1] = 0x1000, map[256 + 1] = 0x2000, map[512 + 1] = 0x3000;  // entry 1: red 16, green 32, blue 48
    // Entry 2 has red 0xFF00, green 0x8000 and blue 0x0100; these come out as 255, 128 and 1,
    // written B, G, R as 1, 128, 255.
    map[2] = 0xFF00, map[256 + 2] = 0x8000, map[512 + 2] = 0x0100;
    struct Case {
        const char* name;
        TiffSpec spec;
        Bytes bgra;
    };
    // The bilevel byte 0x40 holds bits 0, 1, 0, and with white as zero these show as white, black,
    // white. The premultiplied pixel 50, 25, 0 at alpha 128 becomes 50 * 255 / 128, about 100, and
    // 25 * 255 / 128, about 50. CMYK 0, 255, 255, 0 is pure red. Orientation 4 shows the stored
    // rows 10 and 20 in reverse order. In the straight-alpha grey case, the colour of the pixel
    // with alpha 0 is kept.
    const Case cases[] = {
        {"grey, PackBits",
         {2, 1, kBlackIsZero, 8, 1, {}, 1, kPackBits, false, 0, 0, 1, {}, {7, 200}},
         {7, 7, 7, 255, 200, 200, 200, 255}},
        {"bilevel, white is zero",
         {3, 1, kWhiteIsZero, 1, 1, {}, 1, 1, false, 0, 0, 1, {}, {0x40}},
         {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        {"palette",
         {2, 1, kPalette, 8, 1, {}, 1, 1, false, 0, 0, 1, map, {1, 2}},
         {48, 32, 16, 255, 1, 128, 255, 255}},
        {"grey and straight alpha",
         {2, 1, kBlackIsZero, 8, 2, {kStraightAlpha}, 1, kDeflate, false, 0, 0, 1, {}, {100, 0, 60, 128}},
         {100, 100, 100, 0, 60, 60, 60, 128}},
        {"premultiplied alpha comes out straight",
         {2, 1, kRgb, 8, 4, {kAssociatedAlpha}, 1, 1, false, 0, 0, 1, {}, {50, 25, 0, 128, 0, 0, 0, 0}},
         {0, 50, 100, 128, 0, 0, 0, 0}},
        {"CMYK", {1, 1, kCmyk, 8, 4, {}, 1, 1, false, 0, 0, 1, {}, {0, 255, 255, 0}}, {0, 0, 255, 255}},
        {"bottom-left origin",
         {1, 2, kBlackIsZero, 8, 1, {}, 1, 1, false, 0, 0, 4, {}, {10, 20}},
         {20, 20, 20, 255, 10, 10, 10, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const content::PictureLoad load = content::DecodeTiff(fixtures::EncodeTiff(c.spec));
        ASSERT_TRUE(load.picture);
        EXPECT_EQ(load.picture->pixels, c.bgra);
    }
}

TEST(DecodeTiff, JpegCompressedPicturesComeClose) {
    const Bytes source = fixtures::SmoothBgra(32, 16, 0);
    TiffSpec spec{32, 16, kRgb, 8, 3, {}, 1, kJpeg, false, 0, 0, 1, {}, {}};
    spec.rowsPerStrip = 16;
    spec.samples = fixtures::RgbOfBgra(source);
    const content::PictureLoad load = content::DecodeTiff(fixtures::EncodeTiff(spec));
    ASSERT_TRUE(load.picture);
    // JPEG is lossy, so each byte only has to be within 12 of the source.
    for (std::size_t at = 0; at < source.size(); ++at)
        EXPECT_NEAR(load.picture->pixels[at], source[at], 12) << at;
}

// Where a stored edge of the picture lies when it is shown.
enum class Edge { Top, Bottom, Left, Right };

// The shown picture of `stored` (B, G, R, A, rows first) in the words of the orientation tag:
// stored row 0 lies along `firstRow`, stored column 0 along `firstColumn`. Each stored pixel is
// carried to its shown place.
Bytes ShownPicture(const Bytes& stored, std::uint32_t width, std::uint32_t height, Edge firstRow,
                   Edge firstColumn) {
    // When stored rows run along the left or right edge, the shown sides swap: 3 x 2 stored with
    // firstRow Left is shown 2 wide and 3 tall.
    const bool rowsAcross = firstRow == Edge::Top || firstRow == Edge::Bottom;
    const std::uint32_t shownWidth = rowsAcross ? width : height;
    const std::uint32_t shownHeight = rowsAcross ? height : width;
    Bytes shown(stored.size());
    for (std::uint32_t row = 0; row < height; ++row)
        for (std::uint32_t column = 0; column < width; ++column) {
            std::uint32_t x = 0, y = 0;
            // The edge of the stored row sets one shown coordinate and the edge of the stored
            // column sets the other, so every valid pair fills both x and y. For orientation 6 on
            // 3 x 2, stored row 0 and column 2 land at x = 2 - 1 - 0 = 1, y = 2.
            switch (firstRow) {
                case Edge::Top:
                    y = row;
                    break;
                case Edge::Bottom:
                    y = shownHeight - 1 - row;
                    break;
                case Edge::Left:
                    x = row;
                    break;
                case Edge::Right:
                    x = shownWidth - 1 - row;
                    break;
            }
            switch (firstColumn) {
                case Edge::Top:
                    y = column;
                    break;
                case Edge::Bottom:
                    y = shownHeight - 1 - column;
                    break;
                case Edge::Left:
                    x = column;
                    break;
                case Edge::Right:
                    x = shownWidth - 1 - column;
                    break;
            }
            // Each pixel's 4 bytes are copied from its stored place to its shown place.
            std::copy_n(stored.begin() + (std::size_t{row} * width + column) * 4, 4,
                        shown.begin() + (std::size_t{y} * shownWidth + x) * 4);
        }
    return shown;
}

TEST(DecodeTiff, EachOrientationShowsTheStoredRowsAlongTheEdgeItNames) {
    struct Case {
        std::uint16_t orientation;
        Edge firstRow, firstColumn;
        bool sidesSwapped;
    };
    // Orientations 5 to 8 run the stored rows down the sides, which is why they swap width and
    // height.
    const Case cases[] = {
        {1, Edge::Top, Edge::Left, false},     {2, Edge::Top, Edge::Right, false},
        {3, Edge::Bottom, Edge::Right, false}, {4, Edge::Bottom, Edge::Left, false},
        {5, Edge::Left, Edge::Top, true},      {6, Edge::Right, Edge::Top, true},
        {7, Edge::Right, Edge::Bottom, true},  {8, Edge::Left, Edge::Bottom, true},
    };
    struct Size {
        std::uint32_t width, height;
    };
    // Every pixel its own colour; the larger picture is turned over more than one block.
    for (const Size size : {Size{3, 2}, Size{9, 16}, Size{70, 33}}) {
        Bytes stored;
        // Blue is x and green is y, so for these sizes, all below 256, every pixel is distinct and
        // any misplaced pixel shows up.
        for (std::uint32_t y = 0; y < size.height; ++y)
            for (std::uint32_t x = 0; x < size.width; ++x)
                stored.insert(stored.end(),
                              {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 200, 255});
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << size.width << " x " << size.height << ", orientation " << c.orientation);
            TiffSpec spec{size.width, size.height, kRgb,          8,  3, {}, 1, kLzw, false,
                          0,          0,           c.orientation, {}, {}};
            spec.samples = fixtures::RgbOfBgra(stored);
            const content::PictureLoad load = content::DecodeTiff(fixtures::EncodeTiff(spec));
            ASSERT_TRUE(load.picture);
            EXPECT_EQ(load.picture->width, c.sidesSwapped ? size.height : size.width);
            EXPECT_EQ(load.picture->height, c.sidesSwapped ? size.width : size.height);
            EXPECT_EQ(load.picture->pixels,
                      ShownPicture(stored, size.width, size.height, c.firstRow, c.firstColumn));
        }
    }
}

// An ASSERT in a helper returns only from the helper, but it still fails the test when the tag is
// missing.
void SetTagValue(Bytes& file, std::uint16_t tag, std::uint32_t value) {
    ASSERT_TRUE(fixtures::SetTiffTagValue(file, tag, value)) << "no tag " << tag;
}

TEST(DecodeTiff, DamagedFilesAndUndecodedFormsGiveNoPicture) {
    TiffSpec lzw{64, 64, kRgb, 8, 3, {}, 1, kLzw, false, 0, 0, 1, {}, {}};
    lzw.samples = fixtures::PatternBytes(64 * 64 * 3, 9);
    const Bytes whole = fixtures::EncodeTiff(lzw);
    // The undamaged file decodes first, so each refusal below is caused by its damage.
    ASSERT_TRUE(content::DecodeTiff(whole).picture);
    // libtiff writes the directory behind the pixel data.
    Bytes damaged = whole;
    // Bytes 8 onward hold LZW data, so 2000 bytes of 0xFF damage the pixels and leave the
    // directory intact.
    std::fill(damaged.begin() + 8, damaged.begin() + 8 + 2000, 0xFF);
    Bytes pastTheEnd = whole;
    // Tag 273 is the strip offset; pointing it 100 bytes before the end makes the strip run past
    // the file.
    SetTagValue(pastTheEnd, 273, static_cast<std::uint32_t>(whole.size() - 100));  // the strip's offset
    TiffSpec flat{4, 4, kRgb, 8, 3, {}, 1, kDeflate, false, 0, 0, 1, {}, {}};
    flat.samples = Bytes(4 * 4 * 3, 0);
    Bytes huge = fixtures::EncodeTiff(flat);
    // Tags 256, 257 and 278 are width, height and rows per strip. At 16384 x 16384, four bytes a
    // pixel is 1 GiB, far above the 1 MiB limit that the helper sets.
    SetTagValue(huge, 256, 16384);
    SetTagValue(huge, 257, 16384);
    SetTagValue(huge, 278, 16384);  // rows per strip
    TiffSpec floating{1, 1, kRgb, 32, 3, {}, 3, 1, false, 0, 0, 1, {}, {}};
    floating.samples = Bytes(12, 0);
    // Schemes libtiff has no decoder for: it would fail only at the first strip, after the raster.
    Bytes unknownScheme = huge;
    // Tag 259 is the compression scheme.
    SetTagValue(unknownScheme, 259, 34712);
    Bytes madeUpScheme = huge;
    SetTagValue(madeUpScheme, 259, 65000);

    const testsupport::RefusedPictureCase cases[] = {
        {"cut short", Bytes(whole.begin(), whole.begin() + whole.size() / 2), ""},
        {"LZW data overwritten", damaged, ""},
        {"strip running past the end", pastTheEnd, ""},
        {"16384 x 16384 in a few bytes of Deflate", huge, ""},
        {"directory behind the end", {'I', 'I', '*', 0, 0xFF, 0xFF, 0, 0}, ""},
        {"floating-point samples", fixtures::EncodeTiff(floating),
         "TIFF (photometric 2, 3 samples of 32-bit floating point)"},
        {"16384 x 16384 in compression 34712", unknownScheme, "TIFF (compression 34712)"},
        {"16384 x 16384 in a made-up compression", madeUpScheme, "TIFF (compression 65000)"},
    };
    // Each case must give no picture, its expected refused-format name and no allocation failure.
    testsupport::ExpectRefusedWithoutAllocating(
        cases, [](const Bytes& file) { return content::DecodeTiff(file); });
}

}  // namespace
