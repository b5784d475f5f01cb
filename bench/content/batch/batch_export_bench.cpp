// The batch picture export of 1,000 packs of one 128 x 128 DXT1 texture each (load, decode, BMP,
// write), against writing the same files with one plain write each; and the peak of heap memory
// over the whole run against the peak over its first packs.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/content/batch/bench_batch_peers.h"
#include "bench/heap_counter.h"
#include "bench/ratio_report.h"
#include "content/batch/batch_exports.h"
#include "content/batch/batch_state.h"
#include "engine/archive_index.h"
#include "platform/atomic_file.h"
#include "platform/path_text.h"
#include "tests/fixtures/archive_builder.h"
#include "tests/fixtures/pack_builders.h"
#include "tests/fixtures/texture_builder.h"

namespace {

constexpr std::uint32_t kPacks = 1000;
constexpr std::uint32_t kFirstPacks = 50;
// Every file of a run lives under this one temporary folder, which Game clears before building and
// main removes at the end.
const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "quarnel-bench-batch-export";

// View whose LoadPack reads the pack straight from the archive's bin file; no temporary pack is
// ever looked for.
class LoadingView final : public bench::LoadOnlyView {
  public:
    LoadingView(engine::CPackTree& pack, engine::CArchiveIndex& index) : m_pack(pack), m_index(index) {}
    void LoadPack(std::uint32_t pack) override {
        const engine::IndexEntry& entry = m_index.Pack(pack);
        // The pack's bytes are read at the index entry's offset for its stored size, which is
        // narrowed to 32 bits for LoadRoot.
        m_pack.LoadRoot(m_index.GetBinPath(), entry.offset, static_cast<std::uint32_t>(entry.storedSize),
                        m_index.Order());
    }

  private:
    engine::CPackTree& m_pack;
    engine::CArchiveIndex& m_index;
};

// State every run shares: the loaded index, the folder the export writes to and the folder the
// plain writes go to.
struct Setup {
    engine::CArchiveIndex index;
    std::filesystem::path out = kFolder / "out";
    std::filesystem::path plain = kFolder / "plain";
};

Setup& Game() {
    // Built once, on the first call: the folder is emptied, then 1,000 packs are written into an
    // archive and its index is loaded, so no run pays for any of it.
    static Setup* setup = [] {
        auto* made = new Setup;
        std::filesystem::remove_all(kFolder);
        std::filesystem::create_directories(made->out);
        std::filesystem::create_directories(made->plain);
        fixtures::ArchiveSpec spec;
        for (std::uint32_t pack = 0; pack < kPacks; ++pack) {
            fixtures::Bytes blocks;
            // 32 x 32 blocks of 4 x 4 pixels cover the 128 x 128 side that Log2Size(7, 7) sets;
            // the first value varies with the pack and the second with the block.
            for (int block = 0; block < 32 * 32; ++block)
                fixtures::AppendBytes(blocks, fixtures::ColourBlock(static_cast<std::uint16_t>(0xF800 + pack),
                                                                    static_cast<std::uint16_t>(block),
                                                                    {0x1B, 0xE4, 0x4E, 0xB1}));
            fixtures::ArchiveEntrySpec entry;
            entry.stored = fixtures::BuildG1t({fixtures::BuildTextureNode(
                fixtures::TextureNodeSpec().Format(0x06).Log2Size(7, 7).Data(blocks))});
            spec.entries.push_back(entry);
        }
        const fixtures::BuiltArchive archive = fixtures::WriteArchive(spec, kFolder);
        made->index.Load(platform::Utf8FromPath(archive.indexPath));
        return made;
    }();
    return *setup;
}

// last ends the requested pack range (main passes 50 or 1,000); returns how far the heap peak rose
// above what StartHeapPeak returned, over this export alone.
std::size_t RunExport(std::uint32_t last) {
    Setup& game = Game();
    engine::CPackTree pack;
    LoadingView view(pack, game.index);
    bench::SilentProgress progress;
    std::atomic<bool> busy{false};
    content::OpenDataFile file{"LINKDATA.IDX", game.index.m_strIdxPath, false, kPacks};
    content::BatchCounters counters;
    const content::BatchRequest request{false, 0, platform::Utf8FromPath(game.out), 1, last};
    content::BatchContext context{view,       progress, request, file, kFolder, {},
                                  game.index, 0,        pack,    busy, counters};
    // The peak is taken only around the export call, so the tree, view and context built above are
    // not counted.
    const std::size_t before = bench::StartHeapPeak();
    content::BatchExportPictures(context);
    return bench::HeapPeak() - before;
}

void BM_BatchExportPictures(benchmark::State& state) {
    // Each iteration exports all 1,000 packs again into the same out folder.
    for (auto _ : state) benchmark::DoNotOptimize(RunExport(kPacks));
    state.counters["files"] = kPacks;
}

void BM_PlainWritePerFile(benchmark::State& state) {
    Setup& game = Game();
    // One export fills the out folder, and each of its files is read into memory under its name in
    // the plain folder, so the timed loop does only an open, a write and a close per file.
    RunExport(kPacks);
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    for (const auto& entry : std::filesystem::directory_iterator(game.out))
        files.emplace_back(platform::Utf8FromPath(game.plain / entry.path().filename()),
                           *platform::ReadWholeFile(entry.path()));
    for (auto _ : state) {
        for (const auto& [name, bytes] : files) {
            std::FILE* out = std::fopen(name.c_str(), "wb");
            // A file that can't be opened is skipped, and the loop goes on with the next one.
            if (out == nullptr) continue;
            std::fwrite(bytes.data(), 1, bytes.size(), out);
            std::fclose(out);
        }
    }
    // The count is that of the files the export wrote, not kPacks.
    state.counters["files"] = static_cast<double>(files.size());
}

BENCHMARK(BM_BatchExportPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWritePerFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Game();  // built before any timing
    // Both peaks are taken before any timed benchmark runs. A flat export gives a ratio of about
    // 1; a peak that grew with every pack would give nearer 20, since 1,000 is 20 times 50.
    const double firstPeak = static_cast<double>(RunExport(kFirstPacks));
    const double wholePeak = static_cast<double>(RunExport(kPacks));
    // The export is set against the plain writes of the same files, with the note shown for that
    // pair.
    const int result = bench::RunWithRatios(
        argc, argv,
        {{"BM_BatchExportPictures", "BM_PlainWritePerFile", "time ratio; within 1.5 is the target"}});
    std::printf("peak heap over %u packs / over the first %u = %.3f  (flat: close to 1)\n", kPacks,
                kFirstPacks, wholePeak / firstPeak);
    std::filesystem::remove_all(kFolder);
    return result;
}
