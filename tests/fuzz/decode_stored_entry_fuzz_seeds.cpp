// Writes the seed corpus of decode_stored_entry_fuzz into the folder given as argument: valid
// zp1 and ChunkedZlib containers (plain and stored chunks, both byte orders), an "LWC" header
// and plain bytes, each behind the byte that chooses the byte order.
#include "tests/fixtures/codec_containers.h"
#include "tests/fuzz/fuzz_seeds.h"

using fixtures::Bytes;

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder = fuzzing::SeedFolder(argc, argv);
    if (!folder) return 2;
    const Bytes first = fixtures::CompressibleBytes(700, 1);
    const Bytes second = fixtures::PatternBytes(90, 2);
    for (bool bigEndian : {false, true}) {
        const std::string order = bigEndian ? "_be" : "_le";
        const fixtures::ChunkedContainerSpec plainChunks{
            {{first, false}, {first, false}}, bigEndian, 512, std::nullopt};
        const fixtures::ChunkedContainerSpec storedChunk{
            {{first, false}, {second, true}, {first, false}}, bigEndian, 1024, std::nullopt};
        fuzzing::WriteSeed(*folder, "zp1" + order, bigEndian, fixtures::BuildZp1(plainChunks));
        fuzzing::WriteSeed(*folder, "zp1_stored" + order, bigEndian, fixtures::BuildZp1(storedChunk));
        fuzzing::WriteSeed(*folder, "chunked" + order, bigEndian, fixtures::BuildChunkedZlib(plainChunks));
        fuzzing::WriteSeed(*folder, "chunked_stored" + order, bigEndian,
                           fixtures::BuildChunkedZlib(storedChunk));
    }
    Bytes lwc = {'L', 'W', 'C', 1};
    fixtures::AppendU32(lwc, 700);
    fixtures::AppendU32(lwc, 16);
    fixtures::PadTo(lwc, 268 + 16);
    fuzzing::WriteSeed(*folder, "lwc", false, lwc);
    fuzzing::WriteSeed(*folder, "plain", false, first);
    return 0;
}
