// Writes the seed corpus of data_block_fuzz into the folder given as argument: random nested
// packs as data blocks for each stored kind in both byte orders, an empty block, and blocks that
// are themselves compressed containers, each behind the byte that chooses the stored kind.
#include <random>

#include "engine/entry_codecs.h"
#include "tests/fixtures/codec_containers.h"
#include "tests/fixtures/random_packs.h"
#include "tests/fuzz/fuzz_seeds.h"

namespace {

void WriteBlockSeed(const std::filesystem::path& folder, const std::string& name, bool bigEndian, int kind,
                    const fixtures::Bytes& block) {
    fixtures::Bytes seed{static_cast<std::uint8_t>(kind)};
    fixtures::AppendBytes(seed, block);
    fuzzing::WriteSeed(folder, name + "_kind" + std::to_string(kind), bigEndian, seed);
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder = fuzzing::SeedFolder(argc, argv);
    if (!folder) return 2;
    std::mt19937 random(13);
    for (int i = 0; i < 12; ++i) {
        fixtures::RandomPackOptions options;
        options.bigEndian = i % 2 == 1;
        const fixtures::RandomPack pack = fixtures::MakeRandomPack(random, options);
        WriteBlockSeed(*folder, "pack_" + std::to_string(i), options.bigEndian, i % 3, pack.bytes);
    }
    for (bool bigEndian : {false, true}) {
        const std::string order = bigEndian ? "_be" : "_le";
        const fixtures::Bytes plain = fixtures::CompressibleBytes(300, 4);
        const fixtures::Bytes zp1 =
            fixtures::BuildZp1({fixtures::CompressedChunks(plain, engine::kZp1ChunkSize), bigEndian, {}, {}});
        const fixtures::Bytes chunked = fixtures::BuildChunkedZlib(
            {fixtures::CompressedChunks(plain, engine::kChunkedZlibChunkSize), bigEndian, {}, {}});
        for (int kind = 0; kind < 3; ++kind) {
            WriteBlockSeed(*folder, "empty" + order, bigEndian, kind, {});
            WriteBlockSeed(*folder, "zp1_block" + order, bigEndian, kind, zp1);
            WriteBlockSeed(*folder, "chunked_block" + order, bigEndian, kind, chunked);
            WriteBlockSeed(*folder, "lwc_block" + order, bigEndian, kind, fixtures::BuildStubLwcEntry(plain));
        }
    }
    return 0;
}
