// Writes the seed corpus of tiff_reader_fuzz into the folder given as argument: TIFF files from
// libtiff's own writer in the forms editors write (grey, bilevel, palette, RGB with alpha, CMYK;
// uncompressed, LZW, Deflate, PackBits, JPEG, fax; strips, tiles, planes; both byte orders;
// mirrored and turned by their orientation), each behind the byte-order byte.
#include "tests/fixtures/library_pictures.h"
#include "tests/fixtures/picture_builder.h"
#include "tests/fuzz/fuzz_seeds.h"

namespace {

using fixtures::Bytes;
using fixtures::TiffSpec;

constexpr std::uint32_t kSide = 20;

TiffSpec Spec(std::uint16_t photometric, std::uint16_t bits, std::uint16_t samples,
              std::uint16_t compression) {
    TiffSpec spec;
    spec.width = spec.height = kSide;
    spec.photometric = photometric;
    spec.bitsPerSample = bits;
    spec.samplesPerPixel = samples;
    spec.compression = compression;
    spec.rowsPerStrip = 8;
    spec.samples = fixtures::PatternBytes((kSide * bits * samples + 7) / 8 * kSide, bits + samples);
    return spec;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder = fuzzing::SeedFolder(argc, argv);
    if (!folder) return 2;
    TiffSpec rgba = Spec(2, 8, 4, 5);
    rgba.extraSamples = {2};
    fuzzing::WriteSeed(*folder, "rgba_lzw", false, fixtures::EncodeTiff(rgba));
    TiffSpec premultiplied = Spec(2, 8, 4, 8);
    premultiplied.extraSamples = {1};
    premultiplied.bigEndian = true;
    fuzzing::WriteSeed(*folder, "rgba_associated_deflate_big_endian", false,
                       fixtures::EncodeTiff(premultiplied));
    TiffSpec tiles = Spec(2, 16, 3, 8);
    tiles.tileSide = 16;
    fuzzing::WriteSeed(*folder, "rgb16_tiles", false, fixtures::EncodeTiff(tiles));
    TiffSpec planes = Spec(2, 8, 3, 32773);
    planes.separatePlanes = true;
    fuzzing::WriteSeed(*folder, "rgb_planes_packbits", false, fixtures::EncodeTiff(planes));
    fuzzing::WriteSeed(*folder, "rgb_jpeg", false, fixtures::EncodeTiff(Spec(2, 8, 3, 7)));
    fuzzing::WriteSeed(*folder, "grey", false, fixtures::EncodeTiff(Spec(1, 8, 1, 1)));
    fuzzing::WriteSeed(*folder, "bilevel_fax4", false, fixtures::EncodeTiff(Spec(0, 1, 1, 4)));
    fuzzing::WriteSeed(*folder, "cmyk", false, fixtures::EncodeTiff(Spec(5, 8, 4, 5)));
    TiffSpec palette = Spec(3, 4, 1, 1);
    for (std::uint16_t i = 0; i < 3 * 16; ++i)
        palette.colourMap.push_back(static_cast<std::uint16_t>(i * 1361));
    palette.orientation = 3;
    fuzzing::WriteSeed(*folder, "palette_4bit_rotated", false, fixtures::EncodeTiff(palette));
    TiffSpec turned = Spec(2, 8, 3, 5);
    turned.width = 12;  // shown 20 wide and 12 high
    turned.samples = fixtures::PatternBytes(12 * 3 * kSide, 11);
    turned.orientation = 6;
    fuzzing::WriteSeed(*folder, "rgb_lzw_turned_quarter", false, fixtures::EncodeTiff(turned));
    return 0;
}
