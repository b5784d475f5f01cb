// A picture import into 310 packs that finds nothing to import, from a batch folder that holds
// 20,000 or 100,000 files of other packs (an export of a bigger range), against the same import
// from an empty folder: each pack's lookups must cost the same however full the folder is.
// The folder is listed once per batch; that listing is timed on its own, beside the bare
// listing of the folder by the system (no name kept), and so are the 310 packs' lookups once
// it is made.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>

#include "bench/content/batch/bench_batch_packs.h"
#include "bench/content/batch/bench_batch_peers.h"
#include "bench/ratio_report.h"
#include "content/batch/batch_imports.h"
#include "content/batch/batch_names.h"
#include "content/batch/batch_state.h"
#include "platform/folders.h"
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

// The folder as the system lists it, each regular file's name visited and none kept.
void BM_BareListing(benchmark::State& state) {
    LookupGame game(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state) {
        std::size_t names = 0;
        platform::VisitFolderFiles(game.mods.Path(), [&names](std::string_view) { ++names; });
        benchmark::DoNotOptimize(names);
    }
}

// The batch's one listing: the folder read into its name index.
void BM_ListOnce(benchmark::State& state) {
    LookupGame game(static_cast<std::uint32_t>(state.range(0)));
    const std::string folder = platform::Utf8FromPath(game.mods.Path());
    for (auto _ : state) {
        content::BatchFolderFiles files(folder, kPacks);
        benchmark::DoNotOptimize(&files);
    }
}

// Every lookup a picture import makes for 310 packs, once the folder is listed.
void BM_LookupsOnceListed(benchmark::State& state) {
    LookupGame game(static_cast<std::uint32_t>(state.range(0)));
    const content::BatchFolderFiles files(platform::Utf8FromPath(game.mods.Path()), kPacks);
    for (auto _ : state) {
        std::uint32_t found = 0;
        for (std::uint32_t pack = 1; pack <= kPacks; ++pack) {
            found += files.AnyItemFileOfPack(pack, content::kBatchPictureExtension) ? 1 : 0;
            found += files.AnyItemFileOfPack(pack, content::kBatchPngExtension) ? 1 : 0;
            found += files.FindItemFile(pack, 1, content::kBatchPictureExtension) ? 1 : 0;
        }
        if (found != 0) throw std::logic_error("a file of another pack was found");
    }
}

BENCHMARK(BM_ImportFindingNothing)
    ->Arg(0)
    ->Arg(20000)
    ->Arg(100000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareListing)->Arg(0)->Arg(20000)->Arg(100000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListOnce)->Arg(0)->Arg(20000)->Arg(100000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupsOnceListed)->Arg(0)->Arg(20000)->Arg(100000)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {{"BM_ImportFindingNothing/20000/real_time", "BM_ImportFindingNothing/0/real_time",
          "310 packs, 20,000 files of other packs against an empty folder (target at most 1.5)"},
         {"BM_ImportFindingNothing/100000/real_time", "BM_ImportFindingNothing/0/real_time",
          "310 packs, 100,000 files of other packs against an empty folder"},
         {"BM_ListOnce/20000/real_time", "BM_BareListing/20000/real_time",
          "the batch's one listing of 20,000 files against the system's bare listing"},
         {"BM_ImportFindingNothing/20000/real_time", "BM_BareListing/20000/real_time",
          "310 packs, 20,000 files of other packs against the system's bare listing of them"},
         {"BM_LookupsOnceListed/20000/real_time", "BM_LookupsOnceListed/0/real_time",
          "310 packs' lookups once listed, 20,000 files of other packs against an empty folder"},
         {"BM_LookupsOnceListed/100000/real_time", "BM_LookupsOnceListed/0/real_time",
          "310 packs' lookups once listed, 100,000 files of other packs against an empty folder"}});
}
