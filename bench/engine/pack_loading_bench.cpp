// Loading an uncompressed 64 MiB pack of 10,000 members, against one plain read of the same
// bytes; and the peak of heap memory a load takes, against the pack's size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "bench/heap_counter.h"
#include "bench/ratio_report.h"
#include "engine/pack_tree.h"
#include "platform/atomic_file.h"
#include "tests/fixtures/pack_builders.h"

namespace {

// The peak ratio of the last BM_LoadRoot run, printed by main once all benchmarks are done.
double g_lastPeakRatio = 0;

constexpr std::size_t kMembers = 10000;
constexpr std::size_t kPackSize = 64u << 20;

struct BenchPack {
    std::filesystem::path path;
    std::uint32_t size = 0;
};

const BenchPack& Pack() {
    static const BenchPack pack = [] {
        // Leaves 32 bytes plus 8 a member out of 64 MiB: (67,108,864 − 32 − 80,000) / 10,000 =
        // 6,702 bytes a member, 4 of them "RAW!" and 6,698 of pattern seeded by the member's
        // index.
        const std::size_t memberSize = (kPackSize - 32 - 8 * kMembers) / kMembers;
        std::vector<fixtures::Bytes> members;
        for (std::size_t i = 0; i < kMembers; ++i) {
            fixtures::Bytes member = {'R', 'A', 'W', '!'};
            fixtures::AppendBytes(member, fixtures::PatternBytes(memberSize - 4, static_cast<std::uint32_t>(i)));
            members.push_back(std::move(member));
        }
        const fixtures::Bytes bytes = fixtures::BuildLink(members);
        const auto folder = std::filesystem::temp_directory_path() / "quarnel-bench-pack";
        std::filesystem::create_directories(folder);
        // The size is kept as a u32, which holds this pack of under 64 MiB.
        BenchPack built{folder / "pack.bin", static_cast<std::uint32_t>(bytes.size())};
        platform::ReplaceFileAtomically(built.path, bytes);
        return built;
    }();
    return pack;
}

void BM_PlainRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(platform::ReadWholeFile(Pack().path));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * Pack().size);
}

void BM_LoadRoot(benchmark::State& state) {
    engine::CPackTree tree;
    double peakRatio = 0;
    for (auto _ : state) {
        // The previous load's tree is freed first, so `before` is taken without it and the peak
        // counts one load alone.
        engine::CPackTree::FreeNode(tree.root);
        const std::size_t before = bench::StartHeapPeak();
        tree.LoadRoot(Pack().path, 0, Pack().size, engine::ByteOrder::Little);
        // The heap's peak above its level before the load, over the pack's size: a 100 MB peak
        // over a 67 MB pack gives about 1.5.
        peakRatio = static_cast<double>(bench::HeapPeak() - before) / Pack().size;
        benchmark::DoNotOptimize(tree.root.children.size());
    }
    state.counters["members"] = static_cast<double>(tree.root.children.size());
    state.counters["peak_heap_per_pack_byte"] = peakRatio;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * Pack().size);
    g_lastPeakRatio = peakRatio;
}

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRoot)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Pack();  // built before any timing
    const int result =
        bench::RunWithRatios(argc, argv, {{"BM_LoadRoot", "BM_PlainRead", "time ratio; at most 2 is required"}});
    std::printf("peak heap of one load / pack size = %.3f  (the pack is %u bytes; at most 3 is required)\n",
                g_lastPeakRatio, Pack().size);
    return result;
}
