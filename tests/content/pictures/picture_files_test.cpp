#include "content/pictures/picture_files.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include "content/pictures/tga_image.h"
#include "tests/fixtures/picture_builder.h"
#include "tests/support/scratch_folder.h"

namespace {

using fixtures::Bytes;

// The rows of a W x H picture of `bytesPerPixel` in reverse order.
Bytes ReverseRows(const Bytes& pixels, std::size_t rowBytes) {
    Bytes out;
    for (std::size_t row = pixels.size() / rowBytes; row-- > 0;)
        out.insert(out.end(), pixels.begin() + static_cast<std::ptrdiff_t>(row * rowBytes),
                   pixels.begin() + static_cast<std::ptrdiff_t>((row + 1) * rowBytes));
    return out;
}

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

TEST(EncodeBgraImage, NoResultForUnwritableFormatsAndBadSizes) {
    const Bytes pixels = fixtures::PatternBgra(4, 4, 5);
    EXPECT_FALSE(content::EncodeBgraImage(pixels, 4, 4, "xyz").result);
    EXPECT_FALSE(content::EncodeBgraImage(pixels, 4, 4, "").result);
    EXPECT_FALSE(content::EncodeBgraImage(pixels, 4, 4, "jpg").result);  // JPEG holds no 32-bit picture
    EXPECT_FALSE(content::EncodeBgraImage(pixels, 4, 5, "png").result);  // fewer pixels than the size
    EXPECT_FALSE(content::EncodeBgraImage(pixels, 0, 4, "png").result);
    EXPECT_FALSE(content::EncodeBgraImage(Bytes(70000 * 4), 70000, 1, "tga").result);
}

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

TEST(LoadPictureFile, ATgaWithAnIdentificationFieldIsReadAsStored) {
    testsupport::ScratchFolder folder;
    const Bytes stored = fixtures::PatternBgra(4, 2, 7);
    testsupport::WriteFileBytes(folder / "id.tga",
                                fixtures::BuildTga({4, 2, 32, 0x28, {'h', 'i', '!'}, stored}));
    const auto picture = content::LoadPictureFile(folder / "id.tga").picture;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixels, stored);
}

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

// A PNG written by FreeImage directly: 8-bit palette when `quantize`, else 32-bit.
Bytes FreeImagePng(const Bytes& bgra, int width, int height, bool quantize) {
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 32);
    for (int y = 0; y < height; ++y)  // FreeImage stores the bottom row first
        std::copy_n(bgra.begin() + 4 * width * (height - 1 - y), 4 * width, FreeImage_GetScanLine(bitmap, y));
    FIBITMAP* saved = bitmap;
    if (quantize) {
        FIBITMAP* rgb = FreeImage_ConvertTo24Bits(bitmap);
        saved = FreeImage_ColorQuantize(rgb, FIQ_WUQUANT);
        FreeImage_Unload(rgb);
    }
    FIMEMORY* memory = FreeImage_OpenMemory();
    FreeImage_SaveToMemory(FIF_PNG, saved, memory, 0);
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(memory, &data, &size);
    Bytes png(data, data + size);
    FreeImage_CloseMemory(memory);
    if (saved != bitmap) FreeImage_Unload(saved);
    FreeImage_Unload(bitmap);
    return png;
}

// The pixels FreeImage itself decodes from `file`, as B, G, R, A rows top first.
Bytes FreeImageBgra(const Bytes& file) {
    FIMEMORY* memory = FreeImage_OpenMemory(const_cast<BYTE*>(file.data()), static_cast<DWORD>(file.size()));
    FIBITMAP* loaded = FreeImage_LoadFromMemory(FreeImage_GetFileTypeFromMemory(memory, 0), memory, 0);
    FIBITMAP* bitmap = FreeImage_ConvertTo32Bits(loaded);
    const unsigned width = FreeImage_GetWidth(bitmap);
    const unsigned height = FreeImage_GetHeight(bitmap);
    Bytes bgra;
    for (unsigned y = height; y-- > 0;) {
        const BYTE* row = FreeImage_GetScanLine(bitmap, static_cast<int>(y));
        bgra.insert(bgra.end(), row, row + 4 * width);
    }
    FreeImage_Unload(bitmap);
    FreeImage_Unload(loaded);
    FreeImage_CloseMemory(memory);
    return bgra;
}

TEST(LoadPictureFile, ReadsPngsFromElsewhereWithTrueColourOrAPalette) {
    testsupport::ScratchFolder folder;
    const Bytes pixels = fixtures::PatternBgra(6, 4, 9);
    const Bytes palettePng = FreeImagePng(pixels, 6, 4, true);
    testsupport::WriteFileBytes(folder / "true.png", FreeImagePng(pixels, 6, 4, false));
    testsupport::WriteFileBytes(folder / "palette.png", palettePng);
    const auto picture = content::LoadPictureFile(folder / "true.png").picture;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixels, pixels);
    const auto palette = content::LoadPictureFile(folder / "palette.png").picture;
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->width, 6u);
    EXPECT_EQ(palette->height, 4u);
    EXPECT_EQ(palette->pixels, FreeImageBgra(palettePng));
}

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
