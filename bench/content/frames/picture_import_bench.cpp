// The import of one 8192 x 8192 PNG into a texture node, raw and as DXT1 and DXT5 through the
// built converter: its time and the peak of heap memory it adds, against the 256 MiB of the
// decoded picture. An import holds the decoded picture and the new texture at once and nothing
// more: raw it peaks at 2 pictures (512 MiB); DXT1 at the picture and its 32 MiB chain (288 MiB),
// DXT5 at the picture and its 64 MiB chain (320 MiB), since the converter's BMP is written
// straight from the picture's rows and its DDS read straight into the new node's bytes. The
// converter runs as a process of its own, not counted here.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "bench/heap_counter.h"
#include "content/frames/frame_import_core.h"
#include "tests/fixtures/picture_builder.h"
#include "tests/fixtures/texture_builder.h"
#include "tests/support/scratch_folder.h"

namespace {

constexpr std::uint32_t kSide = 8192;
constexpr std::uint8_t kLog2Side = 13;
constexpr double kPictureBytes = double{kSide} * kSide * 4;
constexpr double kMiB = 1024.0 * 1024.0;

// R, G, B, A rows of gradients, as a PNG: a few MiB on disk, 256 MiB decoded.
fixtures::Bytes GradientPng() {
    fixtures::Bytes rows(std::size_t{kSide} * kSide * 4);
    for (std::uint32_t y = 0; y < kSide; ++y)
        for (std::uint32_t x = 0; x < kSide; ++x) {
            std::uint8_t* pixel = rows.data() + (std::size_t{y} * kSide + x) * 4;
            pixel[0] = static_cast<std::uint8_t>(x / 32);
            pixel[1] = static_cast<std::uint8_t>(y / 32);
            pixel[2] = static_cast<std::uint8_t>((x + y) / 64);
            pixel[3] = static_cast<std::uint8_t>(255 - x / 64);
        }
    return fixtures::BuildPng({kSide, kSide, 8, 6, rows, {}, {}});
}

struct Setup {
    Setup() {
        testsupport::WriteFileBytes(picture, GradientPng());
        std::filesystem::create_directories(program / "Plugins");
        std::filesystem::copy_file(std::filesystem::path(QUARNEL_PLUGINS_DIR) / "texconv",
                                   program / "Plugins" / "texconv");
    }
    testsupport::ScratchProgramFolder program;
    std::filesystem::path picture = program / "picture.png";
};

Setup& Files() {
    static Setup* setup = new Setup;
    return *setup;
}

// A pack of one texture node of the format's header alone, as small as a node can be, so that
// the peak counts only what the import itself holds.
engine::CPackTree TexturePack(std::uint8_t format) {
    engine::CPackTree pack;
    engine::PackNode node;
    node.kind = engine::PackNodeKind::Texture;
    node.depth = 1;
    node.data =
        fixtures::BuildTextureNode(fixtures::TextureNodeSpec().Format(format).Log2Size(kLog2Side, kLog2Side));
    node.size = static_cast<std::uint32_t>(node.data.size());
    pack.root.children.push_back(std::move(node));
    return pack;
}

void ImportPicture(benchmark::State& state, std::uint8_t format) {
    const engine::PackLocator locator{1, {0, 0}};
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::CPackTree pack = TexturePack(format);
        const std::size_t before = bench::StartHeapPeak();
        state.ResumeTiming();
        const content::FrameCoreResult result =
            content::ImportPictureIntoTexture(pack, locator, Files().picture, {}).result;
        state.PauseTiming();
        peak = static_cast<double>(bench::HeapPeak() - before);
        if (result != content::FrameCoreResult::Done) state.SkipWithError("the import failed");
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = peak / kMiB;
    state.counters["peak_per_picture"] = peak / kPictureBytes;
}

void BM_ImportRaw8192(benchmark::State& state) { ImportPicture(state, 0x01); }
void BM_ImportDxt1_8192(benchmark::State& state) { ImportPicture(state, 0x06); }
void BM_ImportDxt5_8192(benchmark::State& state) { ImportPicture(state, 0x08); }

BENCHMARK(BM_ImportRaw8192)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportDxt1_8192)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportDxt5_8192)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    Files();  // the picture is written before any timing
    std::printf("decoded picture: %.0f MiB; peak_per_picture 2 = the picture and its raw texture\n",
                kPictureBytes / kMiB);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
