// Reading an index of 100,000 records, against one plain read of the same file.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/ratio_report.h"
#include "engine/archive_index.h"
#include "platform/atomic_file.h"
#include "platform/path_text.h"
#include "tests/fixtures/archive_builder.h"

namespace {

// Built once on first use: 100,000 entries of one stored byte each (the low byte of i), packed
// with alignment 1; later calls return the same index path.
const std::filesystem::path& IndexFile() {
    static const std::filesystem::path path = [] {
        const auto folder = std::filesystem::temp_directory_path() / "quarnel-bench-index";
        fixtures::ArchiveSpec spec;
        spec.alignment = 1;
        for (int i = 0; i < 100000; ++i) {
            fixtures::ArchiveEntrySpec entry;
            entry.stored = fixtures::Bytes(1, static_cast<std::uint8_t>(i));
            spec.entries.push_back(entry);
        }
        return fixtures::WriteArchive(spec, folder).indexPath;
    }();
    return path;
}

void BM_PlainRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(platform::ReadWholeFile(IndexFile()));
}

// One CArchiveIndex is loaded again on every iteration; PackCount is read only to keep the load
// from being optimised away.
void BM_IndexLoad(benchmark::State& state) {
    engine::CArchiveIndex index;
    const std::string path = platform::Utf8FromPath(IndexFile());
    for (auto _ : state) {
        index.Load(path);
        benchmark::DoNotOptimize(index.PackCount());
    }
}

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndexLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

// Load time divided by plain read time of the same file; the requirement is 2 or less.
int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, {{"BM_IndexLoad", "BM_PlainRead", "time ratio; at most 2 is required"}});
}
