// Saving one changed 1 MiB pack in a large data file (append mode) and rewriting the whole
// file, against copying the data file. The data file has QUARNEL_BENCH_DATA_MIB MiB (default
// 2048) in packs of 1 MiB.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "bench/ratio_report.h"
#include "engine/archive_index.h"
#include "engine/archive_rebuild.h"
#include "engine/temp_packs.h"
#include "platform/file.h"
#include "platform/message_sink.h"
#include "platform/path_text.h"
#include "platform/program_folder.h"
#include "tests/fixtures/archive_builder.h"

namespace {

// Each pack is 1 MiB, and the data file is PackCount() of them.
constexpr std::uint64_t kPackSize = 1u << 20;

// Read on every call: QUARNEL_BENCH_DATA_MIB=512 gives 512 packs of 1 MiB; text that strtoull
// cannot read gives 0.
std::uint64_t PackCount() {
    const char* mib = std::getenv("QUARNEL_BENCH_DATA_MIB");
    return mib != nullptr ? std::strtoull(mib, nullptr, 10) : 2048;
}

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "quarnel-bench-rebuild";
    return folder;
}

std::filesystem::path IndexPath() { return Folder() / "game" / "LINKDATA.IDX"; }
std::filesystem::path DataPath() { return Folder() / "game" / "LINKDATA.BIN"; }

// The archive is written once per run; the program folder holds its temporary packs.
void PrepareArchive() {
    // Rebuild and BM_CopyDataFile both call this, and the flag makes only the first call build the
    // archive.
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    // Drops whatever a previous run left, so the archive always starts from the same bytes.
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder() / "game");
    platform::SetProgramFolder(Folder());
    fixtures::ArchiveSpec spec;
    std::vector<std::uint64_t> offsets;
    std::optional<platform::File> data = platform::File::Open(DataPath(), platform::FileAccess::CreateEmpty);
    for (std::uint64_t i = 0; i < PackCount(); ++i) {
        const fixtures::Bytes pack = fixtures::PatternBytes(kPackSize, static_cast<std::uint32_t>(i));
        data->WriteAt(i * kPackSize, pack);
        // Each entry is 1 MiB stored and plain, at offset i MiB, so the entries lie back to back
        // with no gaps.
        spec.entries.push_back({{}, std::nullopt, kPackSize, kPackSize, 0});
        offsets.push_back(i * kPackSize);
    }
    data->Flush();
    const fixtures::Bytes index = fixtures::BuildIndexBytes(spec, offsets);
    std::optional<platform::File> indexFile =
        platform::File::Open(IndexPath(), platform::FileAccess::CreateEmpty);
    indexFile->WriteAt(0, index);
    indexFile->Flush();
    // The one changed pack is the middle one (pack 1024 of 2048), with a pattern of its own,
    // placed in the temporary pack folder the rebuilds read from.
    const std::filesystem::path temp = engine::TempPackFolder("LINKDATA.IDX");
    std::filesystem::create_directories(temp);
    std::optional<platform::File> changed =
        platform::File::Open(engine::TempPackPath(temp, PackCount() / 2), platform::FileAccess::CreateEmpty);
    changed->WriteAt(0, fixtures::PatternBytes(kPackSize, 0xC0FFEE));
}

// The index is loaded once, outside the timed loop. Bytes processed counts the whole data file,
// even in append mode, so the throughput reads against the data file's size.
void Rebuild(benchmark::State& state, engine::RebuildMode mode) {
    PrepareArchive();
    engine::CArchiveIndex index;
    index.Load(platform::Utf8FromPath(IndexPath()));
    for (auto _ : state) {
        if (engine::RebuildArchive(index, engine::TempPackFolder("LINKDATA.IDX"), mode) !=
            engine::RebuildResult::Rebuilt)
            state.SkipWithError("rebuild failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PackCount() * kPackSize));
}

void BM_AppendSaveOfOnePack(benchmark::State& state) { Rebuild(state, engine::RebuildMode::Append); }
void BM_FullRewrite(benchmark::State& state) { Rebuild(state, engine::RebuildMode::FullRewrite); }

// The copy is reopened and flushed within each timed iteration; any failure to open or flush marks
// the benchmark as failed.
void BM_CopyDataFile(benchmark::State& state) {
    PrepareArchive();
    const std::filesystem::path copy = Folder() / "copy.BIN";
    for (auto _ : state) {
        std::filesystem::copy_file(DataPath(), copy, std::filesystem::copy_options::overwrite_existing);
        std::optional<platform::File> file = platform::File::Open(copy, platform::FileAccess::ReadWrite);
        if (!file || !file->Flush()) state.SkipWithError("copy failed");
    }
    std::filesystem::remove(copy);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PackCount() * kPackSize));
}

// The full-size runs are limited to three iterations, giving the "/iterations:3/real_time" names
// main uses; the append save is left to the library's own count.
BENCHMARK(BM_CopyDataFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_AppendSaveOfOnePack)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullRewrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Answers every message with its first button, so a rebuild never waits on a prompt while being
// timed.
class QuietSink final : public platform::MessageSink {
  public:
    platform::MessageAnswer Show(const platform::Message& message) override {
        return platform::FirstButtonOf(message.buttons);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QuietSink sink;
    // The sink lives on main's stack, so it is removed again before main returns.
    platform::SetMessageSink(&sink);
    std::printf("data file: %llu MiB\n", static_cast<unsigned long long>(PackCount()));
    const int status =
        bench::RunWithRatios(argc, argv,
                             {{"BM_AppendSaveOfOnePack/real_time", "BM_CopyDataFile/iterations:3/real_time",
                               "time ratio; far below 1 expected"},
                              {"BM_FullRewrite/iterations:3/real_time",
                               "BM_CopyDataFile/iterations:3/real_time", "time ratio; about 1 expected"}});
    platform::SetMessageSink(nullptr);
    // Removes the data file, the index and the temporary packs, up to QUARNEL_BENCH_DATA_MIB MiB
    // and more.
    std::filesystem::remove_all(Folder());
    return status;
}
