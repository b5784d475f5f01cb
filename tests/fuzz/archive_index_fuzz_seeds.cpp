// Writes the seed corpus of archive_index_fuzz into the folder given as argument: indexes of a
// few entries in both byte orders, one of several parts, one cut inside a record, and one too
// short for a record.
#include "tests/fixtures/archive_builder.h"
#include "tests/fuzz/fuzz_seeds.h"

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder = fuzzing::SeedFolder(argc, argv);
    if (!folder) return 2;
    for (bool bigEndian : {false, true}) {
        fixtures::ArchiveSpec spec;
        spec.bigEndian = bigEndian;
        const std::vector<std::uint64_t> offsets = {0, 64, 160, 0, 32, 0};
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            fixtures::ArchiveEntrySpec entry;
            entry.stored = fixtures::PatternBytes(20 + 8 * i, static_cast<std::uint32_t>(i));
            spec.entries.push_back(entry);
        }
        const std::string order = bigEndian ? "_be" : "_le";
        const fixtures::Bytes index = fixtures::BuildIndexBytes(spec, offsets);
        fuzzing::WriteSeed(*folder, "parts" + order, false, index);
        fuzzing::WriteSeed(*folder, "cut" + order, false, fixtures::Bytes(index.begin(), index.end() - 13));
    }
    fuzzing::WriteSeed(*folder, "header_only", false, fixtures::Bytes(40, 0));
    return 0;
}
