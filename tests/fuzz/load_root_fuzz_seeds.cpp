// Writes the seed corpus of load_root_fuzz into the folder given as argument: random nested
// packs of every container format, some members compressed, in both byte orders, each behind
// the byte that chooses the byte order.
#include <random>

#include "tests/fixtures/random_packs.h"
#include "tests/fuzz/fuzz_seeds.h"

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder = fuzzing::SeedFolder(argc, argv);
    if (!folder) return 2;
    std::mt19937 random(7);
    for (int i = 0; i < 64; ++i) {
        fixtures::RandomPackOptions options;
        options.bigEndian = i % 2 == 1;
        const fixtures::RandomPack pack = fixtures::MakeRandomPack(random, options);
        fuzzing::WriteSeed(*folder, "pack_" + std::to_string(i), options.bigEndian, pack.bytes);
    }
    return 0;
}
