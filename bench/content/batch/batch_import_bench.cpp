// A batch import of pictures into packs of one 256 x 256 DXT1 texture each, from the pack loop
// to the end of the rebuild, against loading and saving the same packs with no picture
// conversion. Each reports the time per pack and how much the resident memory grew between the
// first and the last pack (it must stay flat, whatever the number of packs).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/content/batch/bench_batch_packs.h"
#include "bench/content/batch/bench_batch_peers.h"
#include "bench/content/bench_pictures.h"
#include "bench/ratio_report.h"
#include "content/batch/batch_imports.h"
#include "content/batch/batch_state.h"
#include "engine/archive_rebuild.h"
#include "engine/temp_packs.h"
#include "platform/path_text.h"
#include "platform/program_folder.h"
#include "tests/fixtures/archive_builder.h"
#include "tests/fixtures/pack_builders.h"
#include "tests/fixtures/picture_builder.h"
#include "tests/fixtures/texture_builder.h"
#include "tests/support/scratch_folder.h"

namespace {

// The side and its log2 must agree: 1 << 8 is 256.
constexpr std::uint32_t kSide = 256;
constexpr std::uint8_t kLog2Side = 8;

// The "VmRSS" line of the process's status (Linux); 0 where there is none.
long ResidentKilobytes() {
    // A line such as "VmRSS:    51234 kB" starts with the 6-character key, so substr(6) leaves "
    // 51234 kB", and stol skips the spaces and stops at the unit, giving 51234.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// The benchmark picture as a BMP of three bytes a pixel: the negative height stores the rows top
// first, and each BGRA pixel gives its first three bytes, so its alpha is dropped.
fixtures::Bytes PictureBmp() {
    const std::vector<std::uint8_t> bgra = bench::BenchPictureBgra(kSide);
    fixtures::BmpSpec spec;
    spec.width = kSide;
    spec.height = -static_cast<std::int32_t>(kSide);
    for (std::size_t i = 0; i < bgra.size(); i += 4)
        spec.rows.insert(spec.rows.end(), &bgra[i], &bgra[i] + 3);
    return fixtures::BuildBmp(spec);
}

// The game folder, the batch folder and the program folder (with the built converter) of one run.
struct BenchGame {
    explicit BenchGame(std::uint32_t packs) {
        fixtures::ArchiveSpec spec;
        // Every pack of the archive holds the same 256 x 256 texture pack.
        spec.entries.assign(packs, {bench::BenchTexturePack(kLog2Side), {}, {}, {}, 0});
        built = fixtures::WriteArchive(spec, game.Path());
        file = {"LINKDATA.IDX", built.indexPath.string(), false, packs};
        archiveIndex.Load(file.dataFilePath);
        const fixtures::Bytes bmp = PictureBmp();
        char name[32];
        // One picture per pack, numbered from 1 like the packs and always as item 1: pack 42 gives
        // "00000042_00001.bmp".
        for (std::uint32_t pack = 1; pack <= packs; ++pack) {
            std::snprintf(name, sizeof name, "%.8u_00001.bmp", pack);
            testsupport::WriteFileBytes(mods / name, bmp);
        }
        // The built converter is copied under Plugins in the program folder that the import is
        // handed.
        std::filesystem::create_directories(program / "Plugins");
        std::filesystem::copy_file(std::filesystem::path(QUARNEL_PLUGINS_DIR) / "texconv",
                                   program / "Plugins" / "texconv");
    }

    // Temporary packs are numbered from 0 and packs from 1, so pack 5 is looked for as temporary
    // pack 4; if one was written earlier in the run, the whole file is read in place of the
    // archive's copy.
    void LoadPack(std::uint32_t pack) {
        // Reset first, so nothing of the previous pack stays in the tree.
        curPack = engine::CPackTree();
        const std::filesystem::path temp =
            engine::TempPackPath(engine::TempPackFolder(file.dataFileName), pack - 1);
        if (std::filesystem::exists(temp)) {
            curPack.LoadRoot(temp, 0, static_cast<std::uint32_t>(std::filesystem::file_size(temp)),
                             archiveIndex.Order());
            return;
        }
        const engine::IndexEntry& entry = archiveIndex.Pack(pack);
        curPack.LoadRoot(archiveIndex.GetBinPath(), entry.offset,
                         static_cast<std::uint32_t>(entry.storedSize), archiveIndex.Order());
    }

    testsupport::ScratchProgramFolder program;
    testsupport::ScratchFolder game;
    testsupport::ScratchFolder mods;
    fixtures::BuiltArchive built;
    content::OpenDataFile file;
    engine::CArchiveIndex archiveIndex;
    engine::CPackTree curPack;
    // Resident sizes read at pack 1's load and at the latest later load; both stay 0 where there
    // is no VmRSS line, and so does the growth.
    long firstPackKilobytes = 0;
    long lastPackKilobytes = 0;
};

class BenchView final : public bench::LoadOnlyView {
  public:
    explicit BenchView(BenchGame& game) : m_game(game) {}
    // The resident size is read right after each load: pack 1 sets the first reading and every
    // other pack overwrites the last one, so the last reading comes from the final pack loaded.
    void LoadPack(std::uint32_t pack) override {
        m_game.LoadPack(pack);
        (pack == 1 ? m_game.firstPackKilobytes : m_game.lastPackKilobytes) = ResidentKilobytes();
    }

  private:
    BenchGame& m_game;
};

void ReportPerPack(benchmark::State& state, const BenchGame& game, std::uint32_t packs) {
    // kIsIterationInvariantRate multiplies packs by iterations and divides by the time, and
    // kInvert turns that into seconds per pack: 1,000 packs in 4 s give 0.004.
    state.counters["per_pack"] = benchmark::Counter(
        packs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Growth in kB from pack 1's load to the final load; with one pack only, lastPackKilobytes
    // stays 0.
    state.counters["rss_growth_kB"] = static_cast<double>(game.lastPackKilobytes - game.firstPackKilobytes);
}

void BM_BatchImportPictures(benchmark::State& state) {
    const auto packs = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        // Building the game, its archive and its pictures stays out of the timing; a fresh game
        // each iteration starts with no temporary packs.
        state.PauseTiming();
        BenchGame game(packs);
        BenchView view(game);
        state.ResumeTiming();
        bench::ImportPicturesFrom(game.mods.Path(), view, game.file, game.program.Path(), game.archiveIndex,
                                  game.curPack);
        state.PauseTiming();
        // The counters are set with the timer paused, so setting them adds nothing to the time.
        ReportPerPack(state, game, packs);
        state.ResumeTiming();
    }
}

// The same packs loaded, marked changed, written to their temporary packs and rebuilt, with
// no picture read and no conversion.
void BM_LoadAndSavePacks(benchmark::State& state) {
    const auto packs = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        BenchGame game(packs);
        const std::filesystem::path folder = engine::TempPackFolder(game.file.dataFileName);
        // The temporary pack folder is claimed for this data file before the timing starts.
        engine::ClaimTempPackFolder(folder, game.file.dataFilePath);
        state.ResumeTiming();
        for (std::uint32_t pack = 1; pack <= packs; ++pack) {
            game.LoadPack(pack);
            (pack == 1 ? game.firstPackKilobytes : game.lastPackKilobytes) = ResidentKilobytes();
            // Frame 0's node is given back a copy of its own first size bytes, so its content is
            // the same when it goes through ReplaceNodeData.
            const engine::PackNode* node = game.curPack.Resolve(game.curPack.frames.at(0));
            const std::vector<std::uint8_t> same(node->data.begin(), node->data.begin() + node->size);
            game.curPack.ReplaceNodeData(game.curPack.frames.at(0), same);
            // Saved under the same 0-based number that LoadPack looks for.
            game.curPack.SaveToFile(engine::TempPackPath(folder, pack - 1));
        }
        // The rebuild and the removal of the temporary packs are timed too, so this run covers the
        // same span as the import.
        engine::RebuildArchive(game.archiveIndex, folder, engine::RebuildMode::Append);
        engine::DeleteTempPacks(folder, packs);
        state.PauseTiming();
        ReportPerPack(state, game, packs);
        state.ResumeTiming();
    }
}

// One iteration each, with 100 and with 1,000 packs; wall time is used, so time spent waiting on
// files and on the converter counts.
BENCHMARK(BM_BatchImportPictures)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndSavePacks)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The names carry the suffixes the library adds for Iterations(1) and UseRealTime, and must match
// them for the pairs to be found.
int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {{"BM_BatchImportPictures/1000/iterations:1/real_time",
          "BM_LoadAndSavePacks/1000/iterations:1/real_time",
          "time of the batch import over loading and saving alone: the picture conversion"}});
}
