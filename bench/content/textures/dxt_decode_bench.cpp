// DecodeDxtBlocks (one core) on 2048 x 2048 DXT1 and DXT5 data, against libsquish's own
// decompression of the same blocks: its DecompressImage on one core and on all (it spreads the
// blocks over OpenMP threads), and a plain loop of its per-block Decompress.
#include <benchmark/benchmark.h>
#include <omp.h>
#include <squish.h>

#include <algorithm>

#include "bench/content/bench_pictures.h"
#include "bench/ratio_report.h"
#include "content/textures/dxt_decoder.h"

namespace {

// 2048 is a multiple of 4, so the picture splits into 512 x 512 whole blocks with no partial
// blocks at the edges.
constexpr int kSize = 2048;

// Each format is compressed once, on first use, from the shared picture swapped to R, G, B, A as
// libsquish takes it; DXT1 gives 8 bytes a block (2 MiB) and DXT5 gives 16 (4 MiB).
const std::vector<std::uint8_t>& Blocks(int squishFormat) {
    static const auto make = [](int format) {
        const std::vector<std::uint8_t> rgba = bench::SwapRedBlue(bench::BenchPictureBgra(kSize));
        std::vector<std::uint8_t> blocks(
            static_cast<std::size_t>(squish::GetStorageRequirements(kSize, kSize, format)));
        // The fit chosen here affects only how fast the blocks are made during setup; every
        // decoder then reads the same blocks.
        squish::CompressImage(rgba.data(), kSize, kSize, blocks.data(), format | squish::kColourRangeFit);
        return blocks;
    };
    static const std::vector<std::uint8_t> dxt1 = make(squish::kDxt1);
    static const std::vector<std::uint8_t> dxt5 = make(squish::kDxt5);
    // Any format other than kDxt1 gets the DXT5 blocks.
    return squishFormat == squish::kDxt1 ? dxt1 : dxt5;
}

// mode goes unchanged to DecodeDxtBlocks: the callers pass 1 with DXT1 blocks and 5 with DXT5
// blocks.
void DecodeOurs(benchmark::State& state, int squishFormat, int mode) {
    const std::vector<std::uint8_t>& blocks = Blocks(squishFormat);
    std::vector<std::uint8_t> pixels(std::size_t{kSize} * kSize * 4);
    for (auto _ : state) {
        content::DecodeDxtBlocks(pixels, blocks, kSize, kSize, mode);
        // DoNotOptimize and ClobberMemory make the decoded pixels count as used, so the decode is
        // not dropped.
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    // The bytes counted are the decoded output, 2048 * 2048 * 4 = 16 MiB an iteration, the same
    // for every decoder so their rates compare.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSize * kSize * 4);
}

// The blocks are stored row by row, 512 to a row; each Decompress gives 64 bytes for a 4 x 4 tile,
// which are copied as four rows of 16 bytes into the picture.
void DecodeSquishBlocks(std::vector<std::uint8_t>& pixels, const std::vector<std::uint8_t>& blocks,
                        int squishFormat) {
    const std::size_t blockBytes = squishFormat == squish::kDxt1 ? 8 : 16;
    const std::uint8_t* block = blocks.data();
    std::uint8_t rgba[64];
    for (int by = 0; by < kSize; by += 4)
        for (int bx = 0; bx < kSize; bx += 4, block += blockBytes) {
            squish::Decompress(rgba, block, squishFormat);
            // Row 1 of the block at bx 8, by 4 lands at ((4 + 1) * 2048 + 8) * 4 = 40,992 bytes
            // into the pixels.
            for (int row = 0; row < 4; ++row)
                std::copy_n(rgba + 16 * row, 16,
                            pixels.data() + (static_cast<std::size_t>(by + row) * kSize + bx) * 4);
        }
}

void DecodeSquish(benchmark::State& state, int squishFormat) {
    const std::vector<std::uint8_t>& blocks = Blocks(squishFormat);
    std::vector<std::uint8_t> pixels(std::size_t{kSize} * kSize * 4);
    for (auto _ : state) {
        DecodeSquishBlocks(pixels, blocks, squishFormat);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSize * kSize * 4);
}

void DecodeSquishImage(benchmark::State& state, int squishFormat, int threads) {
    // The thread count is set at the start of every run, since the OpenMP setting carries over
    // into the next benchmark's DecompressImage.
    omp_set_num_threads(threads);
    const std::vector<std::uint8_t>& blocks = Blocks(squishFormat);
    std::vector<std::uint8_t> pixels(std::size_t{kSize} * kSize * 4);
    for (auto _ : state) {
        squish::DecompressImage(pixels.data(), kSize, kSize, blocks.data(), squishFormat);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSize * kSize * 4);
}

void BM_OursDecodeDxt1(benchmark::State& state) { DecodeOurs(state, squish::kDxt1, 1); }
void BM_SquishDecodeDxt1(benchmark::State& state) { DecodeSquish(state, squish::kDxt1); }
void BM_OursDecodeDxt5(benchmark::State& state) { DecodeOurs(state, squish::kDxt5, 5); }
void BM_SquishDecodeDxt5(benchmark::State& state) { DecodeSquish(state, squish::kDxt5); }
// One thread, so libsquish's image decode is set against ours on one core.
void BM_SquishImageDxt1(benchmark::State& state) { DecodeSquishImage(state, squish::kDxt1, 1); }
void BM_SquishImageDxt5(benchmark::State& state) { DecodeSquishImage(state, squish::kDxt5, 1); }
void BM_SquishImageAllCoresDxt1(benchmark::State& state) {
    DecodeSquishImage(state, squish::kDxt1, omp_get_num_procs());
}
void BM_SquishImageAllCoresDxt5(benchmark::State& state) {
    DecodeSquishImage(state, squish::kDxt5, omp_get_num_procs());
}

BENCHMARK(BM_OursDecodeDxt1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SquishDecodeDxt1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursDecodeDxt5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SquishDecodeDxt5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SquishImageDxt1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SquishImageDxt5)->Unit(benchmark::kMillisecond);
// Wall time is used, since the library's default CPU time counts only the main thread and would
// miss the work of the other OpenMP threads.
BENCHMARK(BM_SquishImageAllCoresDxt1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SquishImageAllCoresDxt5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The all-cores names carry the /real_time suffix that UseRealTime adds, and they must match it.
int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {{"BM_SquishImageDxt1", "BM_OursDecodeDxt1",
          "DecompressImage on one core over ours: 3 or more is the target"},
         {"BM_SquishImageDxt5", "BM_OursDecodeDxt5",
          "DecompressImage on one core over ours: 3 or more is the target"},
         {"BM_SquishImageAllCoresDxt1/real_time", "BM_OursDecodeDxt1",
          "DecompressImage on all cores over ours on one"},
         {"BM_SquishImageAllCoresDxt5/real_time", "BM_OursDecodeDxt5",
          "DecompressImage on all cores over ours on one"},
         {"BM_SquishDecodeDxt1", "BM_OursDecodeDxt1", "a plain loop of squish::Decompress over ours"},
         {"BM_SquishDecodeDxt5", "BM_OursDecodeDxt5", "a plain loop of squish::Decompress over ours"}});
}
