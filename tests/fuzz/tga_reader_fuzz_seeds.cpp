// Writes the seed corpus of tga_reader_fuzz into the folder given as argument: TGA images of
// every form, each behind the byte-order byte.
#include "tests/fixtures/picture_builder.h"
#include "tests/fuzz/fuzz_seeds.h"

using fixtures::Bytes;

// Each seed is written without the big-endian flag. The second argument to BuildTga, where given,
// starts with the TGA image type: 1 colour-mapped, 3 grey, 10 run-length true colour, 11
// run-length grey. Seeds without it are the plain kind that the fuzz target also checks against
// TgaToBgra.
int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder = fuzzing::SeedFolder(argc, argv);
    if (!folder) return 2;
    // Nine bytes form a colour map of three 24-bit entries. The mapped pixels {0, 1, 2} use each
    // entry once.
    const Bytes map = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    fuzzing::WriteSeed(*folder, "plain_32_top", false,
                       fixtures::BuildTga({3, 2, 32, 0x20, {}, fixtures::PatternBytes(24, 1)}));
    fuzzing::WriteSeed(*folder, "plain_24_bottom", false,
                       fixtures::BuildTga({3, 2, 24, 0x00, {}, fixtures::PatternBytes(18, 2)}));
    fuzzing::WriteSeed(*folder, "id_field", false,
                       fixtures::BuildTga({2, 1, 32, 0x28, {'i', 'd'}, fixtures::PatternBytes(8, 3)}));
    fuzzing::WriteSeed(*folder, "mapped", false,
                       fixtures::BuildTga({3, 1, 8, 0x20, {}, {0, 1, 2}}, {1, map, 0, 24}));
    // The map starts at index 1 with three little-endian 16-bit entries, so pixel indices 1 and 2
    // address the first two.
    fuzzing::WriteSeed(
        *folder, "mapped_16bit_entries", false,
        fixtures::BuildTga({2, 1, 8, 0x20, {}, {1, 2}}, {1, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00}, 1, 16}));
    // The run packet 0x81 repeats the pixel 1,2,3,4 twice, and the raw packet 0x01 carries two
    // literal pixels. That is 2 + 2 = 4 pixels, matching width 4.
    fuzzing::WriteSeed(
        *folder, "rle_32", false,
        fixtures::BuildTga({4, 1, 32, 0x20, {}, {0x81, 1, 2, 3, 4, 0x01, 5, 6, 7, 8, 9, 10, 11, 12}},
                           {10, {}, 0, 24}));
    // The packet 0x83 repeats grey 7 over all four pixels. Descriptor 0x30 adds right-to-left
    // order to the top origin.
    fuzzing::WriteSeed(*folder, "rle_grey", false,
                       fixtures::BuildTga({4, 1, 8, 0x30, {}, {0x83, 7}}, {11, {}, 0, 24}));
    fuzzing::WriteSeed(*folder, "grey_alpha", false,
                       fixtures::BuildTga({2, 1, 16, 0x28, {}, {9, 0, 200, 255}}, {3, {}, 0, 24}));
    fuzzing::WriteSeed(*folder, "true_15", false,
                       fixtures::BuildTga({2, 1, 15, 0x20, {}, {0x00, 0x7C, 0x1F, 0x00}}));
    return 0;
}
