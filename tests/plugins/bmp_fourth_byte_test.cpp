// The fourth byte of an uncompressed 32-bit BMP, read by both users of the shared BMP reader:
// a picture from outside whose fourth byte is 0 everywhere has no alpha and is opaque, while the
// files the workbench writes for the converter carry the picture's alpha as it is, 0 included.
#include <gtest/gtest.h>

#include "content/pictures/picture_files.h"
#include "plugins/texconv/bmp_reader.h"
#include "tests/fixtures/picture_builder.h"

namespace {

using fixtures::Bytes;

Bytes Bmp32(const Bytes& bgra) { return fixtures::BuildBmp({2, -1, 32, true, bgra}); }

TEST(BmpFourthByte, ZeroEverywhereIsOpaqueForPicturesFromOutside) {
    struct Case {
        const char* name;
        Bytes file;
        Bytes bgra;
    };
    const Case cases[] = {
        {"fourth byte 0 in every pixel", Bmp32({1, 2, 3, 0, 4, 5, 6, 0}), {1, 2, 3, 255, 4, 5, 6, 255}},
        {"one pixel with alpha", Bmp32({1, 2, 3, 0, 4, 5, 6, 9}), {1, 2, 3, 0, 4, 5, 6, 9}},
        {"alpha everywhere", Bmp32({1, 2, 3, 128, 4, 5, 6, 255}), {1, 2, 3, 128, 4, 5, 6, 255}},
        // An alpha mask says the fourth byte is alpha, even when it is 0 everywhere.
        {"bit fields with an alpha mask, 0 everywhere",
         fixtures::BuildBmp({2, -1, 32, true, {1, 2, 3, 0, 4, 5, 6, 0}},
                            {3, 124, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, {}}),
         {1, 2, 3, 0, 4, 5, 6, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const content::PictureLoad load = content::DecodePictureFile(c.file);
        ASSERT_TRUE(load.picture);
        EXPECT_EQ(load.picture->pixels, c.bgra);
    }
}

TEST(BmpFourthByte, TheConverterKeepsAZeroAlphaEverywhere) {
    std::string error;
    const std::optional<texconv::RgbaImage> image = texconv::ReadBmp(Bmp32({1, 2, 3, 0, 4, 5, 6, 0}), error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->rgba, (Bytes{3, 2, 1, 0, 6, 5, 4, 0}));
}

}  // namespace
