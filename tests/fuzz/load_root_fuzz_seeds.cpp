// Writes the seed corpus of load_root_fuzz into the folder given as argument: random nested
// packs of every container format, some members compressed, in both byte orders, each behind
// the byte that chooses the byte order.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tests/fixtures/random_packs.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    std::mt19937 random(7);
    for (int i = 0; i < 64; ++i) {
        fixtures::RandomPackOptions options;
        options.bigEndian = i % 2 == 1;
        const fixtures::RandomPack pack = fixtures::MakeRandomPack(random, options);
        fixtures::Bytes seed{static_cast<std::uint8_t>(options.bigEndian ? 1 : 0)};
        fixtures::AppendBytes(seed, pack.bytes);
        std::ofstream out(folder / ("pack_" + std::to_string(i)), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
    }
    return 0;
}
