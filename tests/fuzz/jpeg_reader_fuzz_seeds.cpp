// Writes the seed corpus of jpeg_reader_fuzz into the folder given as argument: JPEG files from
// libjpeg's own compressor in every colour space it writes, baseline and progressive, one cut
// short, and hand-built ones of one and of ten components, each behind the byte-order byte.
#include "tests/fixtures/jpeg_builder.h"
#include "tests/fixtures/library_pictures.h"
#include "tests/fixtures/picture_builder.h"
#include "tests/fuzz/fuzz_seeds.h"

namespace {

using fixtures::Bytes;
using fixtures::JpegColours;

Bytes Jpeg(JpegColours colours, std::size_t channels, bool progressive, bool adobeMarker = true) {
    const std::uint32_t width = 24, height = 16;
    return fixtures::EncodeJpeg({width, height, colours, fixtures::PatternBytes(width * height * channels, 7),
                                 80, progressive, true, adobeMarker});
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder = fuzzing::SeedFolder(argc, argv);
    if (!folder) return 2;
    const Bytes baseline = Jpeg(JpegColours::YCbCr, 3, false);
    fuzzing::WriteSeed(*folder, "ycbcr", false, baseline);
    fuzzing::WriteSeed(*folder, "ycbcr_progressive", false, Jpeg(JpegColours::YCbCr, 3, true));
    fuzzing::WriteSeed(*folder, "grey", false, Jpeg(JpegColours::Grey, 1, false));
    fuzzing::WriteSeed(*folder, "grey_progressive", false, Jpeg(JpegColours::Grey, 1, true));
    fuzzing::WriteSeed(*folder, "rgb", false, Jpeg(JpegColours::Rgb, 3, false));
    fuzzing::WriteSeed(*folder, "cmyk_adobe", false, Jpeg(JpegColours::Cmyk, 4, false));
    fuzzing::WriteSeed(*folder, "cmyk_plain", false, Jpeg(JpegColours::Cmyk, 4, false, false));
    fuzzing::WriteSeed(*folder, "ycck_progressive", false, Jpeg(JpegColours::Ycck, 4, true));
    fuzzing::WriteSeed(*folder, "ycbcr_cut", false,
                       Bytes(baseline.begin(), baseline.begin() + baseline.size() / 2));
    fuzzing::WriteSeed(*folder, "blank_grey", false, fixtures::BuildBlankJpeg(64, 16, 1, 8));
    fuzzing::WriteSeed(*folder, "blank_ten_components", false, fixtures::BuildBlankJpeg(2048, 8, 10, 8));
    return 0;
}
