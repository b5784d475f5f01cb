// Decoding 64 MiB of compressible data from zp1 and ChunkedZlib containers, against zlib's own
// uncompress of the same chunks into a buffer of the same size.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include "bench/ratio_report.h"
#include "engine/entry_codecs.h"
#include "tests/fixtures/codec_containers.h"

namespace {

// 64 MiB is 67,108,864 bytes, and also the size every decode must give back.
constexpr std::size_t kPlainSize = 64u << 20;

// The encoded bytes plus where each zlib stream lies in them, so the zlib baseline inflates
// exactly the streams the decoder does.
struct Container {
    fixtures::Bytes stored;
    // Each chunk's zlib stream (offset and length in `stored`) and its plain length.
    struct Chunk {
        std::size_t offset;
        std::size_t length;
        std::size_t plain;
    };
    std::vector<Chunk> chunks;
};

// Little-endian, matching the ByteOrder::Little both containers are encoded with: bytes 10 00 00
// 00 read as 16.
std::uint32_t ReadU32(const fixtures::Bytes& bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
           std::uint32_t{bytes[at + 3]} << 24;
}

const fixtures::Bytes& Plain() {
    static const fixtures::Bytes plain = fixtures::CompressibleBytes(kPlainSize, 11);
    return plain;
}

// Finds the chunk streams of an encoded container: records of a u32 length and a stream,
// from `dataStart` on, each at a multiple of 128.
Container Locate(fixtures::Bytes stored, std::size_t dataStart, std::size_t chunkSize) {
    // One record per chunk until 64 MiB is covered; the last chunk's plain length is whatever is
    // left. Each record advances by its 4-byte length plus stream, rounded up to 128: a 300-byte
    // stream takes 304, then 384 bytes.
    Container container{std::move(stored), {}};
    std::size_t record = dataStart;
    for (std::size_t done = 0; done < kPlainSize; done += chunkSize) {
        const std::size_t length = ReadU32(container.stored, record);
        container.chunks.push_back({record + 4, length, std::min(chunkSize, kPlainSize - done)});
        record += (length + 4 + 127) / 128 * 128;
    }
    return container;
}

// The zp1 chunk records start at byte 2048 of the encoding.
const Container& Zp1() {
    static const Container container =
        Locate(*engine::EncodeZp1(Plain(), engine::ByteOrder::Little).result, 2048, engine::kZp1ChunkSize);
    return container;
}

const Container& Chunked() {
    // The records follow a 12-byte header and one u32 per chunk, rounded up to 128: with 64
    // chunks, 12 + 256 = 268 becomes 384.
    static const Container container = [] {
        const std::size_t chunks = kPlainSize / engine::kChunkedZlibChunkSize;
        return Locate(*engine::EncodeChunkedZlib(Plain(), engine::ByteOrder::Little).result,
                      (12 + 4 * chunks + 127) / 128 * 128, engine::kChunkedZlibChunkSize);
    }();
    return container;
}

// Decodes the whole container each iteration; a result of the wrong size marks the benchmark as
// failed.
void Decode(benchmark::State& state, const Container& container) {
    for (auto _ : state) {
        const engine::DecodedEntry decoded =
            engine::DecodeStoredEntry(container.stored, engine::ByteOrder::Little);
        if (decoded.plain.size() != kPlainSize) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(decoded.plain.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPlainSize));
}

// A fresh 64 MiB buffer each iteration, so the baseline also pays for an output of the decoder's
// size. Each chunk's plain length is given to uncompress as its room, and the output advances by
// the length zlib reports.
void ZlibUncompress(benchmark::State& state, const Container& container) {
    for (auto _ : state) {
        std::vector<std::uint8_t> plain(kPlainSize);
        std::size_t produced = 0;
        for (const Container::Chunk& chunk : container.chunks) {
            uLongf length = chunk.plain;
            if (uncompress(plain.data() + produced, &length, container.stored.data() + chunk.offset,
                           chunk.length) != Z_OK)
                state.SkipWithError("uncompress failed");
            produced += length;
        }
        benchmark::DoNotOptimize(plain.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPlainSize));
}

void BM_Zp1Decode(benchmark::State& state) { Decode(state, Zp1()); }
void BM_Zp1ZlibUncompress(benchmark::State& state) { ZlibUncompress(state, Zp1()); }
void BM_ChunkedZlibDecode(benchmark::State& state) { Decode(state, Chunked()); }
void BM_ChunkedZlibZlibUncompress(benchmark::State& state) { ZlibUncompress(state, Chunked()); }

// Wall time, which gives the "/real_time" suffix the names in main carry.
BENCHMARK(BM_Zp1Decode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Zp1ZlibUncompress)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChunkedZlibDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChunkedZlibZlibUncompress)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // 1.11 is about 1 / 0.9: decoding may take at most 11% longer than zlib alone.
    const std::string meaning = "time ratio; at most 1.11 (at least 90% of zlib's throughput) is required";
    return bench::RunWithRatios(
        argc, argv,
        {{"BM_Zp1Decode/real_time", "BM_Zp1ZlibUncompress/real_time", meaning},
         {"BM_ChunkedZlibDecode/real_time", "BM_ChunkedZlibZlibUncompress/real_time", meaning}});
}
