// Writes the seed corpus of pack_rebuild_fuzz into the folder given as argument: random nested
// packs of every container format in both byte orders, and table packs with bytes behind their
// members or empty last members, alone and inside a link.
#include <random>

#include "tests/fixtures/pack_builders.h"
#include "tests/fixtures/random_packs.h"
#include "tests/fuzz/fuzz_seeds.h"

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder = fuzzing::SeedFolder(argc, argv);
    if (!folder) return 2;
    std::mt19937 random(11);
    for (int i = 0; i < 32; ++i) {
        fixtures::RandomPackOptions options;
        options.bigEndian = i % 2 == 1;
        const fixtures::RandomPack pack = fixtures::MakeRandomPack(random, options);
        fuzzing::WriteSeed(*folder, "pack_" + std::to_string(i), options.bigEndian, pack.bytes);
    }
    for (bool bigEndian : {false, true}) {
        const std::string order = bigEndian ? "_be" : "_le";
        const fixtures::Bytes sound = fixtures::BuildZsnd(fixtures::PatternBytes(40, 1));
        fixtures::Bytes spare = fixtures::BuildTablePack({sound}, bigEndian);
        fixtures::AppendBytes(spare, fixtures::PatternBytes(5, 2));
        fixtures::Bytes emptyLast = fixtures::BuildTablePack({sound, {}}, bigEndian);
        fixtures::AppendBytes(emptyLast, fixtures::PatternBytes(3, 3));
        fuzzing::WriteSeed(*folder, "table_spare" + order, bigEndian, spare);
        fuzzing::WriteSeed(*folder, "table_empty_last" + order, bigEndian, emptyLast);
        fuzzing::WriteSeed(
            *folder, "link_of_tables" + order, bigEndian,
            fixtures::BuildLink({spare, emptyLast}, fixtures::LinkTablePlace::At32, bigEndian));
    }
    return 0;
}
