// Writes the seed corpus of texconv_bmp_fuzz into the folder given as argument: 24- and 32-bit
// BMP files, padded and back to back, top-down and bottom-up, and a bit-field header, each
// behind the byte-order byte.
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
    WriteSeed(folder, "24_padded", fixtures::BuildBmp({3, 3, 24, true, fixtures::PatternBytes(27, 1)}));
    WriteSeed(folder, "24_tight_top", fixtures::BuildBmp({5, -2, 24, false, fixtures::PatternBytes(30, 2)}));
    WriteSeed(folder, "32_top", fixtures::BuildBmp({2, -2, 32, true, fixtures::PatternBytes(16, 3)}));
    WriteSeed(folder, "32_fields",
              fixtures::BuildBmp({2, 1, 32, true, fixtures::PatternBytes(8, 4)},
                                 {3, 124, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {}}));
    return 0;
}
