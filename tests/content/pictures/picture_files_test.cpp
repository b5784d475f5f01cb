/*
 * Tests the TGA reader, the encoder and the file loader separately. TgaToBgra is held to its row
 * order and to its 24- and 32-bit depths. EncodeBgraImage is checked for TGA bytes written out
 * field by field, for the formats and sizes it refuses, and for conversion in memory. Round trips
 * write encoded files into a scratch folder and read them back through LoadPictureFile. Files
 * built by the fixtures or by libpng show that pictures written elsewhere load too. Every case
 * compares pixels byte for byte, so the loader must be lossless for PNG, BMP and TGA.
 */
#include "content/pictures/picture_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/pictures/tga_image.h"
#include "tests/fixtures/library_pictures.h"
#include "tests/fixtures/picture_builder.h"
#include "tests/support/scratch_folder.h"

namespace {

using fixtures::Bytes;

// The rows of a W x H picture of `bytesPerPixel` in reverse order.
Bytes ReverseRows(const Bytes& pixels, std::size_t rowBytes) {
    // Only whole rows are copied; a trailing part shorter than rowBytes is dropped.
    Bytes out;
    // row-- > 0 tests before it decrements, so the loop visits the last row down to row 0 without
    // wrapping the unsigned counter.
    for (std::size_t row = pixels.size() / rowBytes; row-- > 0;)
        out.insert(out.end(), pixels.begin() + static_cast<std::ptrdiff_t>(row * rowBytes),
                   pixels.begin() + static_cast<std::ptrdiff_t>((row + 1) * rowBytes));
    return out;
}

// 0x20 and 0x28 differ only in the alpha-bit count, and both keep the stored order. 0x00 and 0x08
// both mean the bottom row comes first. A row of 3 pixels at 4 bytes is 12 bytes, the value passed
// to ReverseRows.
TEST(TgaToBgra, RowOrderFollowsTheTopLeftBitOnly) {
    const Bytes stored = fixtures::PatternBgra(3, 4, 1);
    const std::pair<std::uint8_t, bool> cases[] = {{0x20, false}, {0x28, false}, {0x00, true}, {0x08, true}};
    for (const auto& [descriptor, reversed] : cases) {
        SCOPED_TRACE(descriptor);
        const auto picture =
            content::TgaToBgra(fixtures::BuildTga({3, 4, 32, descriptor, {}, stored})).picture;
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 3u);
        EXPECT_EQ(picture->height, 4u);
        EXPECT_EQ(picture->pixels, reversed ? ReverseRows(stored, 12) : stored);
    }
}

// 15 pixels of three bytes each become 60 bytes. Each pixel keeps its first three bytes in order,
// and alpha 255 is added.
TEST(TgaToBgra, TwentyFourBitPixelsGetFullAlpha) {
    const Bytes stored = fixtures::PatternBytes(3 * 5 * 3, 2);
    const auto picture = content::TgaToBgra(fixtures::BuildTga({3, 5, 24, 0x20, {}, stored})).picture;
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->pixels.size(), 60u);
    for (std::size_t i = 0; i < 15; ++i) {
        EXPECT_EQ(Bytes(picture->pixels.begin() + 4 * i, picture->pixels.begin() + 4 * i + 3),
                  Bytes(stored.begin() + 3 * i, stored.begin() + 3 * i + 3));
        EXPECT_EQ(picture->pixels[4 * i + 3], 255);
    }
}

// 16-bit and 8-bit files are refused here even though DecodePictureFile reads them. The short case
// gives 63 of 64 bytes, and 0xFFFF x 0xFFFF comes with only 64 bytes of pixels. 17 bytes is one
// short of the 18-byte header.
TEST(TgaToBgra, RefusesOtherDepthsEmptyAndShortImages) {
    const Bytes stored = fixtures::PatternBgra(4, 4, 3);
    const std::pair<const char*, Bytes> cases[] = {
        {"16 bits", fixtures::BuildTga({4, 4, 16, 0x20, {}, stored})},
        {"8 bits", fixtures::BuildTga({4, 4, 8, 0x20, {}, stored})},
        {"one byte short", fixtures::BuildTga({4, 4, 32, 0x20, {}, Bytes(stored.begin(), stored.end() - 1)})},
        {"claims the largest size", fixtures::BuildTga({0xFFFF, 0xFFFF, 32, 0x20, {}, stored})},
        {"width 0", fixtures::BuildTga({0, 4, 32, 0x20, {}, stored})},
        {"height 0", fixtures::BuildTga({4, 0, 32, 0x20, {}, stored})},
        {"header cut", Bytes(17, 0)},
    };
    for (const auto& [name, tga] : cases) EXPECT_FALSE(content::TgaToBgra(tga).picture) << name;
}

// The extension matches regardless of case. The file is the 18-byte header, with type 2, width 5
// and height 3 low byte first, depth 32 and the top-first bit 0x20, followed by the pixels
// unchanged.
TEST(EncodeBgraImage, TgaInAnyCaseIsTheImageItself) {
    const Bytes pixels = fixtures::PatternBgra(5, 3, 4);
    for (const char* extension : {"tga", "TGA", "Tga"}) {
        const auto tga = content::EncodeBgraImage(pixels, 5, 3, extension).result;
        ASSERT_TRUE(tga);
        ASSERT_EQ(tga->size(), 5u * 3 * 4 + 18);
        const Bytes header = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 3, 0, 32, 0x20};
        EXPECT_EQ(Bytes(tga->begin(), tga->begin() + 18), header);
        EXPECT_EQ(Bytes(tga->begin() + 18, tga->end()), pixels);
    }
}

// A 4 x 5 picture needs 80 bytes but gets 64. A width of 70000 cannot fit TGA's 16-bit width
// field.
TEST(EncodeBgraImage, NoResultForUnwritableFormatsAndBadSizes) {
    const Bytes pixels = fixtures::PatternBgra(4, 4, 5);
    EXPECT_FALSE(content::EncodeBgraImage(pixels, 4, 4, "xyz").result);
    EXPECT_FALSE(content::EncodeBgraImage(pixels, 4, 4, "").result);
    EXPECT_FALSE(content::EncodeBgraImage(pixels, 4, 5, "png").result);  // fewer pixels than the size
    EXPECT_FALSE(content::EncodeBgraImage(pixels, 0, 4, "png").result);
    EXPECT_FALSE(content::EncodeBgraImage(Bytes(70000 * 4), 70000, 1, "tga").result);
}

// Each size runs through every extension, including upper-case PNG. The pattern's seed is width +
// height, so each size gets other pixels, and 1 x 1 covers the smallest picture.
TEST(PictureRoundTrip, PngBmpAndTgaFilesGiveBackTheExactPixels) {
    testsupport::ScratchFolder folder;
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{16, 8}, {3, 5}, {1, 1}};
    for (const auto& [width, height] : sizes)
        for (const char* extension : {"png", "bmp", "tga", "PNG"}) {
            SCOPED_TRACE(std::string(extension) + " " + std::to_string(width) + "x" + std::to_string(height));
            const Bytes pixels = fixtures::PatternBgra(width, height, width + height);
            const auto file = content::EncodeBgraImage(pixels, width, height, extension).result;
            ASSERT_TRUE(file);
            const auto path = folder / (std::string("picture.") + extension);
            testsupport::WriteFileBytes(path, *file);
            const auto picture = content::LoadPictureFile(path).picture;
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->width, width);
            EXPECT_EQ(picture->height, height);
            EXPECT_EQ(picture->pixels, pixels);
        }
}

// A PNG starts with 0x89 and then 'PNG', so bytes 1 to 3 are compared. ConvertImageInMemory takes
// encoded PNG bytes and gives a BMP back.
TEST(PictureRoundTrip, ConvertedFilesAreThePicturesFormat) {
    const Bytes pixels = fixtures::PatternBgra(4, 4, 6);
    const auto png = content::EncodeBgraImage(pixels, 4, 4, "png").result;
    const auto bmp = content::EncodeBgraImage(pixels, 4, 4, "bmp").result;
    ASSERT_TRUE(png && bmp);
    EXPECT_EQ(Bytes(png->begin() + 1, png->begin() + 4), (Bytes{'P', 'N', 'G'}));
    EXPECT_EQ(Bytes(bmp->begin(), bmp->begin() + 2), (Bytes{'B', 'M'}));
    const auto again = content::ConvertImageInMemory(*png, "bmp").result;
    ASSERT_TRUE(again);
    EXPECT_EQ(Bytes(again->begin(), again->begin() + 2), (Bytes{'B', 'M'}));
}

// The three identification bytes sit between the header and the pixels, so the reader must skip
// them to land on the first pixel.
TEST(LoadPictureFile, ATgaWithAnIdentificationFieldIsReadAsStored) {
    testsupport::ScratchFolder folder;
    const Bytes stored = fixtures::PatternBgra(4, 2, 7);
    testsupport::WriteFileBytes(folder / "id.tga",
                                fixtures::BuildTga({4, 2, 32, 0x28, {'h', 'i', '!'}, stored}));
    const auto picture = content::LoadPictureFile(folder / "id.tga").picture;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixels, stored);
}

// Height -2 stores the rows top first. Four pixels of three bytes make a 12-byte row, which needs
// no padding, so the fixture rows map straight onto the output.
TEST(LoadPictureFile, ReadsATopDownTwentyFourBitBmpWithFullAlpha) {
    testsupport::ScratchFolder folder;
    const Bytes rows = fixtures::PatternBytes(4 * 2 * 3, 8);
    testsupport::WriteFileBytes(folder / "p.bmp", fixtures::BuildBmp({4, -2, 24, true, rows}));
    const auto picture = content::LoadPictureFile(folder / "p.bmp").picture;
    ASSERT_TRUE(picture);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(Bytes(picture->pixels.begin() + 4 * i, picture->pixels.begin() + 4 * i + 3),
                  Bytes(rows.begin() + 3 * i, rows.begin() + 3 * i + 3));
        EXPECT_EQ(picture->pixels[4 * i + 3], 255);
    }
}

// A PNG written by libpng: RGBA, or 8-bit palette with a tRNS chunk holding every colour of
// `bgra` (at most 256).
Bytes LibpngPng(const Bytes& bgra, std::uint32_t width, std::uint32_t height, bool palette) {
    // Colour type 3 is palette and 6 is RGBA, both at 8 bits.
    fixtures::LibpngSpec spec{width, height, 8, palette ? 3 : 6, false, {}, {}, {}};
    if (!palette) {
        spec.rows = fixtures::RgbaOfBgra(bgra);
        return fixtures::EncodePngWithLibpng(spec);
    }
    // Each distinct BGRA colour gets the next index in order of first appearance. The index is a
    // single byte, so more than 256 colours would wrap.
    std::vector<Bytes> colours;
    for (std::size_t at = 0; at < bgra.size(); at += 4) {
        const Bytes colour(bgra.begin() + static_cast<std::ptrdiff_t>(at), bgra.begin() + static_cast<std::ptrdiff_t>(at + 4));
        auto found = std::find(colours.begin(), colours.end(), colour);
        if (found == colours.end()) found = colours.insert(colours.end(), colour);
        spec.rows.push_back(static_cast<std::uint8_t>(found - colours.begin()));
    }
    for (const Bytes& colour : colours) {
        // The palette is stored as R, G, B. The alpha of the same entry goes to the transparency
        // list at the same position.
        spec.palette.insert(spec.palette.end(), {colour[2], colour[1], colour[0]});
        spec.transparency.push_back(colour[3]);
    }
    return fixtures::EncodePngWithLibpng(spec);
}

// The palette file is also decoded by libpng itself, so both the source pixels and the library's
// reading agree with ours.
TEST(LoadPictureFile, ReadsPngsFromElsewhereWithTrueColourOrAPalette) {
    testsupport::ScratchFolder folder;
    const Bytes pixels = fixtures::PatternBgra(6, 4, 9);
    const Bytes palettePng = LibpngPng(pixels, 6, 4, true);
    testsupport::WriteFileBytes(folder / "true.png", LibpngPng(pixels, 6, 4, false));
    testsupport::WriteFileBytes(folder / "palette.png", palettePng);
    const auto picture = content::LoadPictureFile(folder / "true.png").picture;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixels, pixels);
    const auto palette = content::LoadPictureFile(folder / "palette.png").picture;
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->width, 6u);
    EXPECT_EQ(palette->height, 4u);
    EXPECT_EQ(palette->pixels, pixels);
    const std::optional<fixtures::DecodedBgra> libpng = fixtures::DecodePngWithLibpng(palettePng);
    ASSERT_TRUE(libpng);
    EXPECT_EQ(palette->pixels, libpng->pixels);
}

// The cases are an empty file, noise, a TGA cut inside its header, and a PNG cut after 60 bytes.
// missing.png is never written, so loading a path that does not exist must also give no picture.
TEST(LoadPictureFile, FilesThatAreNoPictureGiveNothing) {
    testsupport::ScratchFolder folder;
    testsupport::WriteFileBytes(folder / "empty.png", Bytes{});
    testsupport::WriteFileBytes(folder / "noise.png", fixtures::PatternBytes(3000, 10));
    testsupport::WriteFileBytes(folder / "short.tga", Bytes{0, 0, 2});
    const Bytes png = content::EncodeBgraImage(fixtures::PatternBgra(8, 8, 1), 8, 8, "png").result.value();
    testsupport::WriteFileBytes(folder / "cut.png", Bytes(png.begin(), png.begin() + 60));
    for (const char* name : {"empty.png", "noise.png", "short.tga", "cut.png", "missing.png"})
        EXPECT_FALSE(content::LoadPictureFile(folder / name).picture) << name;
}

}  // namespace
