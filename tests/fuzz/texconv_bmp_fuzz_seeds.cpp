// Writes the seed corpus of texconv_bmp_fuzz into the folder given as argument: 24- and 32-bit
// BMP files, padded and back to back, top-down and bottom-up, and a bit-field header, each
// behind the byte-order byte.
#include "tests/fixtures/picture_builder.h"
#include "tests/fuzz/fuzz_seeds.h"

using fixtures::Bytes;

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder = fuzzing::SeedFolder(argc, argv);
    if (!folder) return 2;
    fuzzing::WriteSeed(*folder, "24_padded", false,
                       fixtures::BuildBmp({3, 3, 24, true, fixtures::PatternBytes(27, 1)}));
    fuzzing::WriteSeed(*folder, "24_tight_top", false,
                       fixtures::BuildBmp({5, -2, 24, false, fixtures::PatternBytes(30, 2)}));
    fuzzing::WriteSeed(*folder, "32_top", false,
                       fixtures::BuildBmp({2, -2, 32, true, fixtures::PatternBytes(16, 3)}));
    fuzzing::WriteSeed(*folder, "32_fields", false,
                       fixtures::BuildBmp({2, 1, 32, true, fixtures::PatternBytes(8, 4)},
                                          {3, 124, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {}}));
    return 0;
}
