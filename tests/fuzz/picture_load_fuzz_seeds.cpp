// Writes the seed corpus of picture_load_fuzz into the folder given as argument: PNG, GIF, BMP
// and TGA files of every pixel form the readers take, JPEG and interlaced PNG files written by
// FreeImage, a TIFF and a WebP file, and the signatures of refused formats, each behind the
// byte-order byte.
#include <FreeImage.h>

#include "tests/fixtures/library_pictures.h"
#include "tests/fixtures/picture_builder.h"
#include "tests/fuzz/fuzz_seeds.h"

namespace {

using fixtures::Bytes;

// The file FreeImage writes of `bitmap`, which it then unloads.
Bytes SavedByFreeImage(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, int flags) {
    FIMEMORY* memory = FreeImage_OpenMemory();
    FreeImage_SaveToMemory(format, bitmap, memory, flags);
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(memory, &data, &size);
    Bytes file(data, data + size);
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(bitmap);
    return file;
}

Bytes FreeImageJpeg(int flags) {
    FIBITMAP* bitmap = FreeImage_Allocate(24, 16, 24);
    for (unsigned y = 0; y < 16; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap, static_cast<int>(y));
        for (unsigned x = 0; x < 24 * 3; ++x) row[x] = static_cast<BYTE>(x * 5 + y * 9);
    }
    return SavedByFreeImage(bitmap, FIF_JPEG, flags);
}

// A 16-bit PNG with Adam7 interlacing, the form libpng's full reader combines from its passes.
Bytes FreeImageInterlacedPng(FREE_IMAGE_TYPE type) {
    FIBITMAP* bitmap = FreeImage_AllocateT(type, 11, 9);
    const unsigned rowBytes = FreeImage_GetLine(bitmap);
    for (unsigned y = 0; y < 9; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap, static_cast<int>(y));
        for (unsigned x = 0; x < rowBytes; ++x) row[x] = static_cast<BYTE>(x * 7 + y * 13);
    }
    return SavedByFreeImage(bitmap, FIF_PNG, PNG_INTERLACED | PNG_Z_BEST_SPEED);
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder = fuzzing::SeedFolder(argc, argv);
    if (!folder) return 2;
    const Bytes palette = {10, 20, 30, 40, 50, 60, 70, 80, 90, 1, 2, 3};
    const Bytes bmpPalette = {1, 2, 3, 0, 4, 5, 6, 0};

    fuzzing::WriteSeed(*folder, "png_palette", false,
                       fixtures::BuildPng({4, 2, 8, 3, {0, 1, 2, 3, 3, 2, 1, 0}, palette, {255, 0}}));
    fuzzing::WriteSeed(*folder, "png_grey_1bit", false,
                       fixtures::BuildPng({9, 2, 1, 0, {0xA5, 0x80, 0x5A, 0x00}, {}, {}}));
    fuzzing::WriteSeed(*folder, "png_grey_alpha", false,
                       fixtures::BuildPng({2, 1, 8, 4, {100, 50, 200, 255}, {}, {}}));
    fuzzing::WriteSeed(*folder, "png_rgba_16bit", false,
                       fixtures::BuildPng({1, 1, 16, 6, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {}}));
    fuzzing::WriteSeed(*folder, "png_rgba", false,
                       fixtures::BuildPng({4, 4, 8, 6, fixtures::PatternBytes(64, 1), {}, {}}));
    fuzzing::WriteSeed(*folder, "png_rgb_16bit_interlaced", false, FreeImageInterlacedPng(FIT_RGB16));
    fuzzing::WriteSeed(*folder, "png_rgba_16bit_interlaced", false, FreeImageInterlacedPng(FIT_RGBA16));
    fuzzing::WriteSeed(*folder, "gif", false,
                       fixtures::BuildGif({3, 2, palette, 2, false, {0, 1, 2, 3, 0, 1}}));
    fuzzing::WriteSeed(*folder, "gif_interlaced", false,
                       fixtures::BuildGif({2, 9, palette, -1, true, Bytes(18, 1)}));
    fuzzing::WriteSeed(*folder, "bmp_24", false,
                       fixtures::BuildBmp({3, 2, 24, true, fixtures::PatternBytes(18, 2)}));
    fuzzing::WriteSeed(*folder, "bmp_32_fields", false,
                       fixtures::BuildBmp({2, -2, 32, true, fixtures::PatternBytes(16, 3)},
                                          {3, 124, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, {}}));
    fuzzing::WriteSeed(*folder, "bmp_16_fields", false,
                       fixtures::BuildBmp({3, 1, 16, true, fixtures::PatternBytes(6, 4)},
                                          {3, 40, {0xF800, 0x07E0, 0x1F, 0}, {}}));
    fuzzing::WriteSeed(*folder, "bmp_8_palette", false,
                       fixtures::BuildBmp({2, 2, 8, true, {1, 0, 0, 1}}, {0, 40, {}, bmpPalette}));
    fuzzing::WriteSeed(*folder, "bmp_1_palette", false,
                       fixtures::BuildBmp({9, 1, 1, true, {0x40, 0x80}}, {0, 40, {}, bmpPalette}));
    fuzzing::WriteSeed(*folder, "tga_32", false,
                       fixtures::BuildTga({2, 2, 32, 0x20, {}, fixtures::PatternBytes(16, 5)}));
    fuzzing::WriteSeed(*folder, "tga_24_id", false,
                       fixtures::BuildTga({2, 1, 24, 0x00, {'i', 'd'}, {1, 2, 3, 4, 5, 6}}));
    fuzzing::WriteSeed(*folder, "tga_mapped_rle", false,
                       fixtures::BuildTga({3, 1, 8, 0x20, {}, {0x82, 1}}, {9, {1, 2, 3, 4, 5, 6}, 0, 24}));
    fuzzing::WriteSeed(
        *folder, "tga_rle_24", false,
        fixtures::BuildTga({2, 2, 24, 0x20, {}, {0x82, 1, 2, 3, 0x00, 4, 5, 6}}, {10, {}, 0, 24}));
    fuzzing::WriteSeed(*folder, "tga_grey", false,
                       fixtures::BuildTga({2, 1, 8, 0x20, {}, {9, 200}}, {3, {}, 0, 24}));
    fuzzing::WriteSeed(*folder, "tga_16", false,
                       fixtures::BuildTga({2, 1, 16, 0x21, {}, {0x00, 0xFC, 0x1F, 0x00}}));
    fuzzing::WriteSeed(*folder, "jpeg_baseline", false, FreeImageJpeg(JPEG_QUALITYGOOD));
    fuzzing::WriteSeed(*folder, "jpeg_progressive", false,
                       FreeImageJpeg(JPEG_PROGRESSIVE | JPEG_SUBSAMPLING_420));
    fixtures::TiffSpec tiff{3, 2, 2, 8, 3, {}, 1, 5, false, 0, 0, 1, {}, fixtures::PatternBytes(18, 6)};
    fuzzing::WriteSeed(*folder, "tiff_lzw", false, fixtures::EncodeTiff(tiff));
    fuzzing::WriteSeed(*folder, "webp_lossless", false,
                       fixtures::EncodeWebp(fixtures::PatternBgra(4, 3, 8), 4, 3, true));
    fuzzing::WriteSeed(*folder, "psd", false,
                       {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 2});
    fuzzing::WriteSeed(*folder, "pbm", false, {'P', '4', '\n', '8', ' ', '1', '\n', 0x55});
    return 0;
}
