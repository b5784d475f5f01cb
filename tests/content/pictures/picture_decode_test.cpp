// Pictures from outside: every pixel form that image editors write comes out as 32-bit
// B, G, R, A, and crafted headers are refused before anything of their declared size exists.
#include <gtest/gtest.h>

#include "content/pictures/picture_files.h"
#include "content/pictures/tga_image.h"
#include "tests/fixtures/library_pictures.h"
#include "tests/fixtures/picture_builder.h"

namespace {

using fixtures::Bytes;

// One file and what it must decode to: the width, the height and the pixels as four bytes per
// pixel in B, G, R, A order, top row first.
struct DecodeCase {
    const char* name;
    Bytes file;
    std::uint32_t width;
    std::uint32_t height;
    Bytes bgra;
};

// Decodes the whole file from memory and stops the case if no picture comes out, since the size
// and pixel checks would read through an empty result. SCOPED_TRACE puts the case name on every
// failure it reports.
void ExpectDecodes(const DecodeCase& c) {
    SCOPED_TRACE(c.name);
    const content::PictureLoad load = content::DecodePictureFile(c.file);
    ASSERT_TRUE(load.picture);
    EXPECT_EQ(load.picture->width, c.width);
    EXPECT_EQ(load.picture->height, c.height);
    EXPECT_EQ(load.picture->pixels, c.bgra);
}

TEST(DecodePictureFile, PngsOfEveryPixelFormGiveBgra) {
    // Three RGB entries: (10,20,30), (40,50,60) and (70,80,90). In the cases below, the fourth
    // field follows the PNG colour type: 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA. The
    // transparency {255, 0} gives entry 1 alpha 0, and entry 2 lies past it, so it stays opaque.
    // In the 4-bit case, 0x12 unpacks high nibble first into indices 1 and 2, and the 0x00 gives
    // index 0. In the 1-bit case, 0xA0 is 1010, so white, black, white, black. A 16-bit sample of
    // 0x4040 keeps its high byte, 64.
    const Bytes palette = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    const DecodeCase cases[] = {
        {"palette with a transparent entry",
         fixtures::BuildPng({3, 1, 8, 3, {0, 1, 2}, palette, {255, 0}}),
         3,
         1,
         {30, 20, 10, 255, 60, 50, 40, 0, 90, 80, 70, 255}},
        {"4-bit palette",
         fixtures::BuildPng({3, 1, 4, 3, {0x12, 0x00}, palette, {}}),
         3,
         1,
         {60, 50, 40, 255, 90, 80, 70, 255, 30, 20, 10, 255}},
        {"8-bit grey",
         fixtures::BuildPng({2, 2, 8, 0, {0, 128, 255, 7}, {}, {}}),
         2,
         2,
         {0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255, 7, 7, 7, 255}},
        {"1-bit grey",
         fixtures::BuildPng({4, 1, 1, 0, {0xA0}, {}, {}}),
         4,
         1,
         {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255}},
        {"grey and alpha",
         fixtures::BuildPng({2, 1, 8, 4, {100, 50, 200, 255}, {}, {}}),
         2,
         1,
         {100, 100, 100, 50, 200, 200, 200, 255}},
        {"16-bit grey", fixtures::BuildPng({1, 1, 16, 0, {0x40, 0x40}, {}, {}}), 1, 1, {64, 64, 64, 255}},
        {"16-bit RGBA",
         fixtures::BuildPng({1,
                             2,
                             16,
                             6,
                             {0x12, 0x12, 0xFE, 0xFE, 0x00, 0x00, 0xFF, 0xFF,  //
                              0xFF, 0xFF, 0x80, 0x80, 0x01, 0x01, 0xFF, 0xFF},
                             {},
                             {}}),
         1,
         2,
         {0, 254, 18, 255, 1, 128, 255, 255}},
        {"8-bit RGB", fixtures::BuildPng({1, 1, 8, 2, {1, 2, 3}, {}, {}}), 1, 1, {3, 2, 1, 255}},
    };
    // Each case runs on its own, and its name shows in any failure through the trace.
    for (const DecodeCase& c : cases) ExpectDecodes(c);
}

// The indices pick from four entries. Transparent index 2 makes the third entry's alpha 0, while
// -1 leaves every pixel opaque. In the interlaced case the stored indices {0,3,1,2,0} land on rows
// 0, 4, 2, 1, 3. Read top to bottom, the rows hold entries 0, 2, 1, 0, 3, which is the expected
// order.
TEST(DecodePictureFile, GifsGiveTheirFirstPictureWithTransparencyAndRowOrder) {
    const Bytes palette = {10, 20, 30, 40, 50, 60, 70, 80, 90, 1, 2, 3};
    // Interlaced rows are stored 0, 4, 2, 1, 3 for a picture of five rows.
    const DecodeCase cases[] = {
        {"transparent index",
         fixtures::BuildGif({3, 2, palette, 2, false, {0, 1, 2, 3, 0, 1}}),
         3,
         2,
         {30, 20, 10, 255, 60, 50, 40, 255, 90, 80, 70, 0, 3, 2, 1, 255, 30, 20, 10, 255, 60, 50, 40, 255}},
        {"interlaced",
         fixtures::BuildGif({1, 5, palette, -1, true, {0, 3, 1, 2, 0}}),
         1,
         5,
         {30, 20, 10, 255, 90, 80, 70, 255, 60, 50, 40, 255, 30, 20, 10, 255, 3, 2, 1, 255}},
    };
    // The small cases first; the 40 x 30 picture follows, built index by index.
    for (const DecodeCase& c : cases) ExpectDecodes(c);

    // Enough pixels for clear codes and several data sub-blocks.
    Bytes indices(40 * 30);
    // Built alongside the indices, so the expected pixels cannot drift from what was encoded.
    Bytes expected;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // Adding i / 40 shifts the pattern by one step on each row of 40, so no two neighbouring
        // rows are alike. The % 4 keeps every index inside the four palette entries.
        indices[i] = static_cast<std::uint8_t>((i * 7 + i / 40) % 4);
        // The palette holds R, G, B, so the expected bytes take them in reverse and add full
        // alpha.
        const std::uint8_t* rgb = palette.data() + 3 * indices[i];
        expected.insert(expected.end(), {rgb[2], rgb[1], rgb[0], 255});
    }
    // 1200 indices are enough to fill the LZW code table past a clear code and to span more than
    // one data sub-block.
    ExpectDecodes(
        {"1200 pixels", fixtures::BuildGif({40, 30, palette, -1, false, indices}), 40, 30, expected});
}

// Palette entries here are B, G, R and a fourth byte, so index 0 gives 1, 2, 3 with alpha 255. The
// masks are in red, green, blue, alpha order. In the first case the bytes 1,2,3,4 form 0x04030201,
// so blue is 1, green 2, red 3 and alpha 4. With alpha in the low byte, {4,1,2,3} gives the same
// pixel. In the 5-6-5 case the blue value 16 of 31 scales to 132. A negative height stores rows
// top first. In the bottom-up 8-bit case, the stored row {0,1} becomes the top row.
TEST(DecodePictureFile, BmpsOfEveryPixelFormGiveBgra) {
    const Bytes palette = {1, 2, 3, 0, 4, 5, 6, 0};
    const DecodeCase cases[] = {
        {"32 bits, bit fields with alpha in a V5 header",
         fixtures::BuildBmp({2, 1, 32, true, {1, 2, 3, 4, 5, 6, 7, 8}},
                            {3, 124, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, {}}),
         2,
         1,
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"32 bits, alpha first in the bit fields",
         fixtures::BuildBmp({1, 1, 32, true, {4, 1, 2, 3}},
                            {3, 108, {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}, {}}),
         1,
         1,
         {1, 2, 3, 4}},
        {"32 bits, alpha bit fields behind a short header",
         fixtures::BuildBmp({1, 1, 32, true, {9, 8, 7, 6}},
                            {6, 40, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {}}),
         1,
         1,
         {9, 8, 7, 6}},
        {"32 bits, bit fields without alpha",
         fixtures::BuildBmp({1, 1, 32, true, {9, 8, 7, 6}}, {3, 40, {0xFF0000, 0xFF00, 0xFF, 0}, {}}),
         1,
         1,
         {9, 8, 7, 255}},
        {"16 bits, 5-6-5 bit fields",
         fixtures::BuildBmp({3, 1, 16, true, {0x00, 0xF8, 0xE0, 0x07, 0x10, 0x00}},
                            {3, 40, {0xF800, 0x07E0, 0x001F, 0}, {}}),
         3,
         1,
         {0, 0, 255, 255, 0, 255, 0, 255, 132, 0, 0, 255}},
        {"16 bits, 5-5-5",
         fixtures::BuildBmp({2, 1, 16, true, {0x00, 0x7C, 0x1F, 0x00}}),
         2,
         1,
         {0, 0, 255, 255, 255, 0, 0, 255}},
        {"8-bit palette, bottom-up",
         fixtures::BuildBmp({2, 2, 8, true, {1, 0, 0, 1}}, {0, 40, {}, palette}),
         2,
         2,
         {1, 2, 3, 255, 4, 5, 6, 255, 4, 5, 6, 255, 1, 2, 3, 255}},
        {"4-bit palette",
         fixtures::BuildBmp({3, -1, 4, true, {0x10, 0x10}}, {0, 40, {}, palette}),
         3,
         1,
         {4, 5, 6, 255, 1, 2, 3, 255, 4, 5, 6, 255}},
        {"1-bit palette",
         fixtures::BuildBmp({3, -1, 1, true, {0x40}}, {0, 40, {}, palette}),
         3,
         1,
         {1, 2, 3, 255, 4, 5, 6, 255, 1, 2, 3, 255}},
    };
    // Each BMP case is checked under its own name.
    for (const DecodeCase& c : cases) ExpectDecodes(c);
}

// Colour-mapped data at first entry 7 maps 7 and 8 to the two map entries. The index 9 is outside
// the map and decodes as opaque black. Packet 0x82 repeats 1,2,3 three times, running from row 0
// into row 1. Packet 0x00 then holds one literal pixel. Bit 0x20 of the descriptor puts the rows
// top first, and 0x10 reverses the pixels within a row. In the 16-bit case, 0xFC00 has its top bit
// set as alpha and red full, while 0x001F is full blue with alpha 0.
TEST(DecodePictureFile, TgasOfEveryFormGiveBgra) {
    const Bytes map = {1, 2, 3, 4, 5, 6};  // B, G, R entries
    const DecodeCase cases[] = {
        {"identification field, 32 bits",
         fixtures::BuildTga({2, 1, 32, 0x28, {'i', 'd'}, {1, 2, 3, 4, 5, 6, 7, 8}}),
         2,
         1,
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"colour-mapped with an offset first entry",
         fixtures::BuildTga({3, 1, 8, 0x20, {'x'}, {7, 8, 9}}, {1, map, 7, 24}),
         3,
         1,
         {1, 2, 3, 255, 4, 5, 6, 255, 0, 0, 0, 255}},
        {"run-length true colour, a run across rows",
         fixtures::BuildTga({2, 2, 24, 0x20, {}, {0x82, 1, 2, 3, 0x00, 4, 5, 6}}, {10, {}, 0, 24}),
         2,
         2,
         {1, 2, 3, 255, 1, 2, 3, 255, 1, 2, 3, 255, 4, 5, 6, 255}},
        {"run-length colour-mapped, bottom-up",
         fixtures::BuildTga({1, 2, 8, 0x00, {}, {0x01, 0, 1}}, {9, map, 0, 24}),
         1,
         2,
         {4, 5, 6, 255, 1, 2, 3, 255}},
        {"grey",
         fixtures::BuildTga({2, 1, 8, 0x20, {}, {9, 200}}, {3, {}, 0, 24}),
         2,
         1,
         {9, 9, 9, 255, 200, 200, 200, 255}},
        {"16 bits with an alpha bit",
         fixtures::BuildTga({2, 1, 16, 0x21, {}, {0x00, 0xFC, 0x1F, 0x00}}),
         2,
         1,
         {0, 0, 255, 255, 255, 0, 0, 0}},
        {"right to left",
         fixtures::BuildTga({2, 1, 24, 0x30, {}, {1, 2, 3, 4, 5, 6}}),
         2,
         1,
         {4, 5, 6, 255, 1, 2, 3, 255}},
    };
    // Each TGA form is checked under its own name.
    for (const DecodeCase& c : cases) ExpectDecodes(c);
}

// A JPEG written by libjpeg's compressor, decoded by libjpeg behind our checks.
TEST(DecodePictureFile, JpegsAreDecodedAfterTheirSizeIsChecked) {
    // 128 pixels of one RGB colour, (200, 120, 40), so each decoded pixel can be held to the same
    // target.
    Bytes samples;
    // 16 * 8 pixels, three samples each.
    for (int pixel = 0; pixel < 16 * 8; ++pixel) samples.insert(samples.end(), {200, 120, 40});
    const Bytes jpeg = fixtures::EncodeJpeg({.width = 16, .height = 8, .samples = samples, .quality = 100});

    // Only the size and the approximate colour can be checked, because quality 100 is still lossy.
    const content::PictureLoad load = content::DecodePictureFile(jpeg);
    ASSERT_TRUE(load.picture);
    EXPECT_EQ(load.picture->width, 16u);
    EXPECT_EQ(load.picture->height, 8u);
    // The BGRA order puts the source's blue of 40 first and its red of 200 third. A tolerance of 4
    // absorbs the rounding of the colour transform.
    for (std::size_t at = 0; at < load.picture->pixels.size(); at += 4) {
        EXPECT_NEAR(load.picture->pixels[at], 40, 4);
        EXPECT_NEAR(load.picture->pixels[at + 1], 120, 4);
        EXPECT_NEAR(load.picture->pixels[at + 2], 200, 4);
        EXPECT_EQ(load.picture->pixels[at + 3], 255);
    }
}

TEST(DecodePictureFile, TiffsInBothByteOrdersAndWebpsAreRead) {
    // One BGRA pattern is the expected result of both TIFFs, and the TIFF samples are that pattern
    // reordered to RGBA.
    const Bytes pattern = fixtures::PatternBgra(5, 3, 11);
    fixtures::TiffSpec tiff{5, 3, 2, 8, 4, {2}, 1, 5, false, 0, 0, 1, {}, fixtures::RgbaOfBgra(pattern)};
    fixtures::TiffSpec bigEndianTiff = tiff;
    bigEndianTiff.bigEndian = true;
    Bytes visible = pattern;  // WebP's encoder may drop the colour of fully transparent pixels
    // OR-ing in 1 turns every zero alpha into 1 and leaves the others within one step. This lets
    // the lossless WebP be compared byte for byte.
    for (std::size_t at = 3; at < visible.size(); at += 4) visible[at] |= 1;
    const DecodeCase cases[] = {
        {"little-endian TIFF", fixtures::EncodeTiff(tiff), 5, 3, pattern},
        {"big-endian TIFF", fixtures::EncodeTiff(bigEndianTiff), 5, 3, pattern},
        {"lossless WebP", fixtures::EncodeWebp(visible, 5, 3, true), 5, 3, visible},
    };
    // Runs the two TIFFs and the WebP as separate cases.
    for (const DecodeCase& c : cases) ExpectDecodes(c);
}

// Low byte first, as TGA stores its sizes. For example, 34849 becomes 0x21, 0x88.
Bytes Le16(std::uint16_t v) { return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}; }

// Concatenates the parts in order, so the headers below can be written field by field.
Bytes Joined(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) fixtures::AppendBytes(out, part);
    return out;
}

// Headers that declare far more than their file holds, or formats this program does not decode.
TEST(DecodePictureFile, CraftedSizesAndRefusedFormatsGiveNoPicture) {
    // refusedFormat is the name DecodePictureFile gives a format it knows but does not decode, and
    // it is empty for a file it simply cannot read.
    struct Case {
        const char* name;
        Bytes file;
        const char* refusedFormat;
    };
    // The PNG width and height sit at bytes 16 and 20, after the 8-byte signature and the IHDR
    // length and type. The flag writes them big-endian. At 32768 x 32768 x 4 bytes, the declared
    // picture is 4 GiB.
    Bytes hugePng = fixtures::BuildPng({1, 1, 8, 6, {1, 2, 3, 4}, {}, {}});
    fixtures::SetU32(hugePng, 16, 32768, true);  // IHDR width and height, CRC left stale
    fixtures::SetU32(hugePng, 20, 32768, true);
    Bytes hugeGif = fixtures::BuildGif({1, 1, {0, 0, 0, 1, 1, 1}, -1, false, {0}});
    // The sum counts the 13-byte header and screen descriptor, the 6-byte table of two colours,
    // the image separator, and the left and top fields. That lands on the image width, with the
    // height two bytes further on.
    const std::size_t descriptor = 13 + 6 + 1 + 4;
    // Little-endian 0x8000 is 32768 for both the width and the height.
    hugeGif[descriptor] = hugeGif[descriptor + 2] = 0x00;
    hugeGif[descriptor + 1] = hugeGif[descriptor + 3] = 0x80;
    const Bytes tallBmp = fixtures::BuildBmp({1, 1, 24, true, {1, 2, 3}});
    Bytes hugeBmp = tallBmp;
    // Bytes 18 and 22 are the BMP width and height.
    fixtures::SetU32(hugeBmp, 18, 32768);
    fixtures::SetU32(hugeBmp, 22, 32768);
    Bytes petabyteBmp = tallBmp;
    fixtures::SetU32(petabyteBmp, 18, 0x7FFFFFFF);
    // Read as the signed BMP height, 0x80000000 is the most negative value. Paired with the
    // largest positive width, no real size can follow.
    fixtures::SetU32(petabyteBmp, 22, 0x80000000);
    Bytes outsideBmp = tallBmp;
    fixtures::SetU32(outsideBmp, 10, 0xFFFFFFF0);  // pixels far behind the file's end
    // An alpha mask due behind a 52-byte header, in a file that ends with that header.
    Bytes maskBeyondEnd = fixtures::BuildBmp({1, 1, 32, true, {1, 2, 3, 4}});
    // 66 bytes is the 14-byte file header plus the 52-byte header that the next lines declare.
    // Byte 30 becomes compression 6, which is bit fields with alpha.
    maskBeyondEnd.resize(66);
    fixtures::SetU32(maskBeyondEnd, 10, 66);
    fixtures::SetU32(maskBeyondEnd, 14, 52);
    fixtures::SetU32(maskBeyondEnd, 30, 6);
    // Start of image, then a baseline frame header of length 11: precision 8, height and width
    // 0xFFFF, one component with sampling 0x11 and table 0, and then end of image.
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0xFF, 0xFF, 0xFF, 0xFF, 1, 1, 0x11, 0, 0xFF, 0xD9};
    const Case cases[] = {
        {"TGA with an identification field, 34849 x 8198 x 32",
         Joined({{1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Le16(34849), Le16(8198), {32, 0x20}}), ""},
        {"TGA of 30000 x 8000 x 32 in 18 bytes",
         Joined({{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Le16(30000), Le16(8000), {32, 0x20}}), ""},
        {"run-length TGA of 32768 x 32768 in 22 bytes",
         Joined({{0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Le16(32768), Le16(32768), {32, 0x20, 0xFF, 1, 2, 3}}),
         ""},
        {"colour map behind the file's end",
         Joined({{0, 1, 1, 0, 0, 0xFF, 0xFF, 32, 0, 0, 0, 0}, Le16(1), Le16(1), {8, 0x20, 0}}), ""},
        {"BMP of 32768 x 32768 in 58 bytes", hugeBmp, ""},
        {"BMP asking for petabytes", petabyteBmp, ""},
        {"BMP pixels behind the file's end", outsideBmp, ""},
        {"BMP alpha mask behind the file's end", maskBeyondEnd, ""},
        {"PNG of 32768 x 32768 in one tiny IDAT", hugePng, ""},
        {"GIF of 32768 x 32768 in a few data bytes", hugeGif, ""},
        {"JPEG of 65535 x 65535 in 17 bytes", jpeg, ""},
        {"PBM header for 100 GB",
         Joined({{'P', '4', '\n'},
                 Bytes{'9', '9', '9', '9', '9', '9', ' ', '9', '9', '9', '9', '9', '9', '\n'}}),
         "PBM"},
        {"PSD header", Joined({{'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3}, Bytes(12, 0xFF)}), "PSD"},
        {"XPM", Joined({Bytes{'/', '*', ' ', 'X', 'P', 'M', ' ', '*', '/', '\n'}}), "XPM"},
        {"TIFF without a directory entry", Joined({{'I', 'I', '*', 0, 8, 0, 0, 0}, Bytes(16, 0)}), ""},
        {"noise", fixtures::PatternBytes(64, 3), ""},
    };
    // Every case must give no picture. It must also carry the expected refusal name: only PBM, PSD
    // and XPM are named, and the rest are simply unreadable.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const content::PictureLoad load = content::DecodePictureFile(c.file);
        EXPECT_FALSE(load.picture);
        EXPECT_EQ(load.refusedFormat, c.refusedFormat);
    }
}

}  // namespace
