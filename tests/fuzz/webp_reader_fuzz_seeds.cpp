// Writes the seed corpus of webp_reader_fuzz into the folder given as argument: WebP files from
// libwebp's own encoder, lossless and lossy, with and without alpha, each behind the byte-order
// byte.
#include "tests/fixtures/library_pictures.h"
#include "tests/fixtures/picture_builder.h"
#include "tests/fuzz/fuzz_seeds.h"

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder = fuzzing::SeedFolder(argc, argv);
    if (!folder) return 2;
    const fixtures::Bytes pattern = fixtures::PatternBgra(20, 12, 4);
    const fixtures::Bytes smooth = fixtures::SmoothBgra(24, 16, 0);
    const fixtures::Bytes translucent = fixtures::SmoothBgra(24, 16, 2);
    fuzzing::WriteSeed(*folder, "lossless_alpha", false, fixtures::EncodeWebp(pattern, 20, 12, true));
    fuzzing::WriteSeed(*folder, "lossless_smooth", false, fixtures::EncodeWebp(smooth, 24, 16, true));
    fuzzing::WriteSeed(*folder, "lossy", false, fixtures::EncodeWebp(smooth, 24, 16, false, 75));
    fuzzing::WriteSeed(*folder, "lossy_alpha", false, fixtures::EncodeWebp(translucent, 24, 16, false, 75));
    return 0;
}
