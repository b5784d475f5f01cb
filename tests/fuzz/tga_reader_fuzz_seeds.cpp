// Writes the seed corpus of tga_reader_fuzz into the folder given as argument: TGA images of
// every form, each behind the byte-order byte.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/fixtures/picture_builder.h"

namespace {

using fixtures::Bytes;

void WriteSeed(const std::filesystem::path& folder, const std::string& name, const Bytes& file) {
    Bytes seed{0};
    fixtures::AppendBytes(seed, file);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const Bytes map = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    WriteSeed(folder, "plain_32_top",
              fixtures::BuildTga({3, 2, 32, 0x20, {}, fixtures::PatternBytes(24, 1)}));
    WriteSeed(folder, "plain_24_bottom",
              fixtures::BuildTga({3, 2, 24, 0x00, {}, fixtures::PatternBytes(18, 2)}));
    WriteSeed(folder, "id_field",
              fixtures::BuildTga({2, 1, 32, 0x28, {'i', 'd'}, fixtures::PatternBytes(8, 3)}));
    WriteSeed(folder, "mapped", fixtures::BuildTga({3, 1, 8, 0x20, {}, {0, 1, 2}}, {1, map, 0, 24}));
    WriteSeed(
        folder, "mapped_16bit_entries",
        fixtures::BuildTga({2, 1, 8, 0x20, {}, {1, 2}}, {1, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00}, 1, 16}));
    WriteSeed(folder, "rle_32",
              fixtures::BuildTga({4, 1, 32, 0x20, {}, {0x81, 1, 2, 3, 4, 0x01, 5, 6, 7, 8, 9, 10, 11, 12}},
                                 {10, {}, 0, 24}));
    WriteSeed(folder, "rle_grey", fixtures::BuildTga({4, 1, 8, 0x30, {}, {0x83, 7}}, {11, {}, 0, 24}));
    WriteSeed(folder, "grey_alpha",
              fixtures::BuildTga({2, 1, 16, 0x28, {}, {9, 0, 200, 255}}, {3, {}, 0, 24}));
    WriteSeed(folder, "true_15", fixtures::BuildTga({2, 1, 15, 0x20, {}, {0x00, 0x7C, 0x1F, 0x00}}));
    return 0;
}
