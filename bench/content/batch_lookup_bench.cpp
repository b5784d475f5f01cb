// A picture import into 310 packs that finds nothing to import, from a batch folder that holds
// 20,000 or 100,000 files of other packs (an export of a bigger range), against the same import
// from an empty folder: each pack's lookups must cost the same however full the folder is.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>

#include "bench/content/bench_batch_packs.h"
#include "bench/content/bench_batch_peers.h"
#include "bench/ratio_report.h"
#include "content/batch/batch_imports.h"
#include "content/batch/batch_state.h"
#include "platform/path_text.h"
#include "tests/fixtures/archive_builder.h"
#include "tests/support/scratch_folder.h"

namespace {

constexpr std::uint32_t kPacks = 310;

// The game of 310 packs of one 256 x 256 texture each and a batch folder of `foreignFiles` pictures of packs
// beyond them.
struct LookupGame {
    explicit LookupGame(std::uint32_t foreignFiles) {
        fixtures::ArchiveSpec spec;
        spec.entries.assign(kPacks, {bench::BenchTexturePack(8), {}, {}, {}, 0});
        const fixtures::BuiltArchive built = fixtures::WriteArchive(spec, game.Path());
        file = {"LINKDATA.IDX", built.indexPath.string(), false, kPacks};
        archiveIndex.Load(file.dataFilePath);
        char name[32];
        for (std::uint32_t i = 0; i < foreignFiles; ++i) {
            std::snprintf(name, sizeof name, "%.8u_%.5u.bmp", kPacks + 1 + i / 4, i % 4 + 1);
            testsupport::WriteFileBytes(mods / name, {});
        }
    }

    testsupport::ScratchProgramFolder program;
    testsupport::ScratchFolder game;
    testsupport::ScratchFolder mods;
    content::OpenDataFile file;
    engine::CArchiveIndex archiveIndex;
    engine::CPackTree curPack;
};

// No pack matches, so no pack may be loaded.
class NoLoadView final : public bench::LoadOnlyView {
  public:
    void LoadPack(std::uint32_t pack) override {
        throw std::logic_error("pack " + std::to_string(pack) + " loaded from a folder of other packs");
    }
};

void BM_ImportFindingNothing(benchmark::State& state) {
    LookupGame game(static_cast<std::uint32_t>(state.range(0)));
    NoLoadView view;
    for (auto _ : state)
        bench::ImportPicturesFrom(game.mods.Path(), view, game.file, game.program.Path(), game.archiveIndex,
                                  game.curPack);
    state.counters["files"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_ImportFindingNothing)
    ->Arg(0)
    ->Arg(20000)
    ->Arg(100000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {{"BM_ImportFindingNothing/20000/real_time", "BM_ImportFindingNothing/0/real_time",
          "310 packs, 20,000 files of other packs against an empty folder (target at most 1.5)"},
         {"BM_ImportFindingNothing/100000/real_time", "BM_ImportFindingNothing/0/real_time",
          "310 packs, 100,000 files of other packs against an empty folder"}});
}
