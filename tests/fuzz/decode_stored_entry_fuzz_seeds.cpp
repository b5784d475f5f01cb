// Writes the seed corpus of decode_stored_entry_fuzz into the folder given as argument: valid
// zp1 and ChunkedZlib containers (plain and stored chunks, both byte orders), an "LWC" header
// and plain bytes, each behind the byte that chooses the byte order.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/fixtures/codec_containers.h"

namespace {

using fixtures::Bytes;

void WriteSeed(const std::filesystem::path& folder, const std::string& name, bool bigEndian,
               const Bytes& entry) {
    Bytes seed{static_cast<std::uint8_t>(bigEndian ? 1 : 0)};
    fixtures::AppendBytes(seed, entry);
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
    const Bytes first = fixtures::CompressibleBytes(700, 1);
    const Bytes second = fixtures::PatternBytes(90, 2);
    for (bool bigEndian : {false, true}) {
        const std::string order = bigEndian ? "_be" : "_le";
        const fixtures::ChunkedContainerSpec plainChunks{
            {{first, false}, {first, false}}, bigEndian, 512, std::nullopt};
        const fixtures::ChunkedContainerSpec storedChunk{
            {{first, false}, {second, true}, {first, false}}, bigEndian, 1024, std::nullopt};
        WriteSeed(folder, "zp1" + order, bigEndian, fixtures::BuildZp1(plainChunks));
        WriteSeed(folder, "zp1_stored" + order, bigEndian, fixtures::BuildZp1(storedChunk));
        WriteSeed(folder, "chunked" + order, bigEndian, fixtures::BuildChunkedZlib(plainChunks));
        WriteSeed(folder, "chunked_stored" + order, bigEndian, fixtures::BuildChunkedZlib(storedChunk));
    }
    Bytes lwc = {'L', 'W', 'C', 1};
    fixtures::AppendU32(lwc, 700);
    fixtures::AppendU32(lwc, 16);
    fixtures::PadTo(lwc, 268 + 16);
    WriteSeed(folder, "lwc", false, lwc);
    WriteSeed(folder, "plain", false, first);
    return 0;
}
