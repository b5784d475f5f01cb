// texconv's block compression (our encoder, spread over every core) of a 1024 x 1024 picture,
// against libsquish's CompressImage with range fit and cluster fit (spread over every core by
// OpenMP); each reports the PSNR of the top level as our decoder shows it. The side-by-side run
// against nvcompress is bench_texconv_compare.
#include <benchmark/benchmark.h>
#include <squish.h>

#include <thread>

#include "bench/content/bench_pictures.h"
#include "bench/content/textures/dxt_psnr.h"
#include "bench/ratio_report.h"
#include "plugins/texconv/block_compressor.h"
#include "plugins/texconv/conversion.h"

namespace {

constexpr int kSize = 1024;

// Made on the first call and kept for the rest of the run, so every benchmark and every Report
// reads the same bytes.
const std::vector<std::uint8_t>& PictureBgra() {
    static const std::vector<std::uint8_t> bgra = bench::BenchPictureBgra(kSize);
    return bgra;
}
// The same picture with red and blue swapped, in the order both texconv and libsquish are handed;
// Report still measures against the BGRA bytes, since MeasureDxtPsnr expects B, G, R, A.
const texconv::RgbaImage& PictureRgba() {
    static const texconv::RgbaImage image{kSize, kSize, bench::SwapRedBlue(PictureBgra())};
    return image;
}

// The counters come from the blocks of the last iteration only. Under mode 1, source alpha under
// 128 is expected back as 0 and anything else as 255, and colour is counted only over the pixels
// kept.
void Report(benchmark::State& state, const std::vector<std::uint8_t>& blocks, int mode) {
    const bench::DxtPsnr psnr = bench::MeasureDxtPsnr(PictureBgra(), blocks, kSize, kSize, mode);
    state.counters["colour_PSNR_dB"] = psnr.colour;
    state.counters["alpha_PSNR_dB"] = psnr.alpha;
}

// Times the top level alone; the threads counter records how many hardware threads the machine
// reports, to read the time against.
void Texconv(benchmark::State& state, texconv::BlockFormat format, int mode) {
    std::vector<std::uint8_t> blocks;
    for (auto _ : state) blocks = texconv::CompressLevel(PictureRgba(), format);
    Report(state, blocks, mode);
    state.counters["threads"] = std::thread::hardware_concurrency();
}

// Encodes the whole DDS with its mip chain; nothing is measured beyond time, and no ratio in main
// uses it.
void TexconvChain(benchmark::State& state, texconv::BlockFormat format) {
    for (auto _ : state) benchmark::DoNotOptimize(texconv::EncodeDds(PictureRgba(), format));
}

// The buffer is sized by libsquish for these flags and overwritten by each iteration, so Report
// sees the last one.
void Squish(benchmark::State& state, int flags, int mode) {
    std::vector<std::uint8_t> blocks(
        static_cast<std::size_t>(squish::GetStorageRequirements(kSize, kSize, flags)));
    for (auto _ : state) squish::CompressImage(PictureRgba().rgba.data(), kSize, kSize, blocks.data(), flags);
    Report(state, blocks, mode);
}

// Mode 1 makes the DXT1 PSNR judge alpha as 1-bit, for texconv and libsquish alike.
void BM_TexconvDxt1(benchmark::State& state) { Texconv(state, texconv::BlockFormat::Dxt1, 1); }
void BM_TexconvChainDxt1(benchmark::State& state) { TexconvChain(state, texconv::BlockFormat::Dxt1); }
void BM_SquishRangeFitDxt1(benchmark::State& state) {
    Squish(state, squish::kDxt1 | squish::kColourRangeFit, 1);
}
void BM_SquishClusterFitDxt1(benchmark::State& state) {
    Squish(state, squish::kDxt1 | squish::kColourClusterFit, 1);
}
void BM_TexconvDxt5(benchmark::State& state) { Texconv(state, texconv::BlockFormat::Dxt5, 5); }
void BM_TexconvChainDxt5(benchmark::State& state) { TexconvChain(state, texconv::BlockFormat::Dxt5); }
void BM_SquishRangeFitDxt5(benchmark::State& state) {
    Squish(state, squish::kDxt5 | squish::kColourRangeFit, 5);
}
void BM_SquishClusterFitDxt5(benchmark::State& state) {
    Squish(state, squish::kDxt5 | squish::kColourClusterFit, 5);
}

// Each benchmark runs exactly three iterations, which gives the "/iterations:3" suffix the names
// in main carry.
BENCHMARK(BM_TexconvDxt1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TexconvChainDxt1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SquishRangeFitDxt1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SquishClusterFitDxt1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TexconvDxt5)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TexconvChainDxt5)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SquishRangeFitDxt5)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SquishClusterFitDxt5)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// The first name of each pair is divided by the second, as the texts say: texconv's time over
// libsquish's.
int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {{"BM_TexconvDxt1/iterations:3", "BM_SquishRangeFitDxt1/iterations:3",
          "time of our encoder over libsquish's range fit, both on all cores"},
         {"BM_TexconvDxt1/iterations:3", "BM_SquishClusterFitDxt1/iterations:3",
          "time of our encoder over libsquish's cluster fit, both on all cores"},
         {"BM_TexconvDxt5/iterations:3", "BM_SquishRangeFitDxt5/iterations:3",
          "time of our encoder over libsquish's range fit, both on all cores"},
         {"BM_TexconvDxt5/iterations:3", "BM_SquishClusterFitDxt5/iterations:3",
          "time of our encoder over libsquish's cluster fit, both on all cores"}});
}
