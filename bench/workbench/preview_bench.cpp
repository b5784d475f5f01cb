// The preview's main road: opening "LINKDATA.IDX" of 100,000 packs up to the first frame shown,
// and moving to the next pack when each pack holds a 2048 x 2048 8-bpp block texture, against
// decoding that texture alone; and the same with 4096 x 4096 textures, against one frame of a
// 60 Hz screen.
#include <benchmark/benchmark.h>

#include "bench/ratio_report.h"
#include "content/textures/texture_decode.h"
#include "platform/path_text.h"
#include "tests/fixtures/archive_builder.h"
#include "tests/fixtures/pack_builders.h"
#include "tests/fixtures/texture_builder.h"
#include "tests/support/scratch_folder.h"
#include "workbench/core/quarnel_view_core.h"
#include "workbench/core/workbench_globals.h"

namespace {

// Lists no process and ends none, so the guard has nothing to wait for.
class NoProcesses final : public platform::ProcessTable {
  public:
    std::vector<platform::ProcessInfo> List() override { return {}; }
    bool End(const platform::ProcessInfo&) override { return false; }
    bool WaitForExit(const platform::ProcessInfo&, std::chrono::milliseconds) override { return true; }
};

// Keeps only the last picture, and the other calls do nothing, so that no drawing enters the
// timings.
class CountingDisplay final : public workbench::PreviewDisplay {
  public:
    void SetCaption(const std::string&) override {}
    void SetStatusText(const std::string&) override {}
    void SetScrollSize(std::uint32_t, std::uint32_t) override {}
    // Keeps the picture until the next, as the preview window does.
    void ShowPicture(std::shared_ptr<const workbench::DisplayPicture> picture) override {
        // Holding the shared pointer keeps the picture alive until the next one replaces it, so
        // each release falls into the following call.
        m_shown = std::move(picture);
        // Touches the pixels, so that the compiler cannot drop the work that made them.
        benchmark::DoNotOptimize(m_shown->bgra.data());
    }
    void ShowSplash() override { m_shown.reset(); }
    void ShowBlank() override { m_shown.reset(); }

  private:
    std::shared_ptr<const workbench::DisplayPicture> m_shown;
};

class SilentPlayer final : public platform::SoundPlayer {
  public:
    void Stop() override {}
    // Plays nothing and reports success.
    bool PlayOnce(const std::filesystem::path&) override { return true; }
};

class NoNumber final : public workbench::NumberPrompt {
  public:
    // Every prompt answers with nothing, so no dialog blocks a benchmark.
    std::optional<std::string> AskNumber() override { return std::nullopt; }
};

class NoFiles final : public content::FilePrompts {
  public:
    // Every file dialog comes back with no choice.
    std::optional<std::filesystem::path> ChooseOpenFile(const content::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> ChooseSaveFile(const content::FileDialogRequest&) override {
        return std::nullopt;
    }
};

class NoFolders final : public workbench::FolderPrompt {
  public:
    // An empty path, as from a cancelled choice of folder.
    std::filesystem::path ChooseFolder(const std::string&) override { return {}; }
};

class NoTree final : public workbench::TreeRequests {
  public:
    // Tree requests do nothing.
    void OpenGameFolder() override {}
    void ChangeGamePath() override {}
};

// A texture of 8-bpp blocks with alpha (decoder mode 5), 2^log2Side pixels a side.
fixtures::Bytes LargeTexture(std::uint8_t log2Side = 11) {
    // For log2Side 11 the side is 2048 and the data 2048 x 2048 = 4,194,304 bytes, one byte a
    // pixel; for 12 it is 4096 and 16,777,216 bytes.
    const std::size_t side = std::size_t{1} << log2Side;
    return fixtures::BuildTextureNode(fixtures::TextureNodeSpec{}
                                          .Format(0x08)
                                          .Log2Size(log2Side, log2Side)
                                          .Data(fixtures::PatternBytes(side * side, 5)));
}

// A preview over an archive of the given entries in a program folder of its own.
class PreviewBench {
  public:
    // The archive is written into the "game" subfolder of the scratch folder, and the program
    // folder is set with a trailing "/" before OnInitialUpdate runs.
    explicit PreviewBench(std::vector<fixtures::ArchiveEntrySpec> entries) {
        fixtures::ArchiveSpec spec;
        spec.entries = std::move(entries);
        const fixtures::BuiltArchive archive = fixtures::WriteArchive(spec, m_program.Path() / "game");
        workbench::g_strExeDir = platform::Utf8FromPath(m_program.Path()) + "/";
        m_indexPath = archive.indexPath;
        m_view.OnInitialUpdate();
    }
    // Resets the workbench globals, so that one benchmark's program folder does not carry into the
    // next.
    ~PreviewBench() { workbench::ResetWorkbenchGlobals(); }

    workbench::CQuarnelView& View() { return m_view; }
    // Each call opens the index again.
    void Open() { m_view.OpenDataFile("LINKDATA.IDX", m_indexPath); }

  private:
    // Members are built in declaration order, so the scratch folder, the guard and every interface
    // object exist before m_view, whose constructor takes references to them, and they are
    // destroyed after it.
    testsupport::ScratchProgramFolder m_program;
    std::filesystem::path m_indexPath;
    NoProcesses m_processes;
    // The wait function given to the guard returns at once.
    workbench::GameProcessGuard m_guard{m_processes, [](std::chrono::milliseconds) {}};
    CountingDisplay m_display;
    SilentPlayer m_player;
    NoNumber m_numbers;
    NoFiles m_files;
    NoFolders m_folders;
    NoTree m_tree;
    workbench::CQuarnelView m_view{{m_display, m_player, m_numbers, m_files, m_folders, m_tree, m_guard}};
};

fixtures::ArchiveEntrySpec Entry(fixtures::Bytes stored) {
    fixtures::ArchiveEntrySpec entry;
    entry.stored = std::move(stored);
    return entry;
}

// Pack 1 is a G1T holding one 64 x 64 texture of format 0x01 (64 * 64 * 4 = 16,384 bytes),
// followed by 99,999 G1M packs, 100,000 entries in all.
void BM_OpenArchiveOf100000Packs(benchmark::State& state) {
    std::vector<fixtures::ArchiveEntrySpec> entries;
    entries.push_back(Entry(fixtures::BuildG1t(
        {fixtures::BuildTextureNode(fixtures::TextureNodeSpec{}.Format(0x01).Log2Size(6, 6).Data(
            fixtures::PatternBytes(64 * 64 * 4, 2)))})));
    for (int pack = 1; pack < 100000; ++pack) entries.push_back(Entry(fixtures::BuildG1m(16, pack)));
    // The archive is written once, outside the timed loop; only the Open calls are timed.
    PreviewBench bench(std::move(entries));
    for (auto _ : state) bench.Open();
    // The counters report what the last open found, so a run can be checked against 100,000 packs.
    state.counters["packs"] = bench.View().Archive().nPackCount;
    state.counters["frames"] = bench.View().Archive().nFrameCount;
}

void BM_NextPackWithLargeTexture(benchmark::State& state) {
    // The argument is the log2 of the side: 11 for 2048, 12 for 4096.
    const auto log2Side = static_cast<std::uint8_t>(state.range(0));
    // Two packs that each hold one such texture, so every step shows a different pack.
    PreviewBench bench({Entry(fixtures::BuildG1t({LargeTexture(log2Side)})),
                        Entry(fixtures::BuildG1t({LargeTexture(log2Side)}))});
    bench.Open();
    for (auto _ : state) {
        // Pack 1 moves on and any other pack moves back, so the iterations alternate between the
        // two packs and never stop at the archive's end.
        if (bench.View().Archive().nCurPack == 1)
            bench.View().NextPack();
        else
            bench.View().PrevPack();
    }
}

void BM_DecodeLargeTextureAlone(benchmark::State& state) {
    const fixtures::Bytes texture = LargeTexture(static_cast<std::uint8_t>(state.range(0)));
    for (auto _ : state) {
        // A fresh picture for every decode; the yardstick for the next pack at 2048.
        auto picture = content::DecodeTextureNode(texture, engine::ByteOrder::Little);
        benchmark::DoNotOptimize(picture);
    }
}

BENCHMARK(BM_OpenArchiveOf100000Packs)->Unit(benchmark::kMillisecond);
// The decode as the preview does it: on every core, opaque, into memory kept from the last one.
void BM_DecodeIntoKeptPicture(benchmark::State& state) {
    const fixtures::Bytes texture = LargeTexture(static_cast<std::uint8_t>(state.range(0)));
    const content::G1tTextureLayout layout =
        *content::FittingTextureLayout(texture, engine::ByteOrder::Little);
    // The pixel buffer is sized once from the layout and reused by every decode.
    std::vector<std::uint8_t> pixels(content::BgraByteCount(layout.width, layout.height));
    for (auto _ : state) {
        content::DecodeTopLevel(pixels, texture, layout, content::DecodedAlpha::Opaque);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// The yardstick: one frame of a 60 Hz screen, 16.7 ms.
void BM_OneFrameAt60Hz(benchmark::State& state) {
    // Manual time: each iteration reports 1/60 s, about 16.7 ms, and does no work.
    for (auto _ : state) state.SetIterationTime(1.0 / 60);
}

BENCHMARK(BM_NextPackWithLargeTexture)->Arg(11)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLargeTextureAlone)->Arg(11)->Arg(12)->Unit(benchmark::kMillisecond);
// UseRealTime adds "/real_time" to the run's name, which the pair in main must spell out in full.
BENCHMARK(BM_DecodeIntoKeptPicture)->Arg(12)->UseRealTime()->Unit(benchmark::kMillisecond);
// UseManualTime and Iterations(1) make the name "BM_OneFrameAt60Hz/iterations:1/manual_time" that
// main uses.
BENCHMARK(BM_OneFrameAt60Hz)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // An argument shows in a name after a slash, as in "/11" and "/12"; a name that no run
    // produced prints no ratio.
    return bench::RunWithRatios(
        argc, argv,
        {{"BM_NextPackWithLargeTexture/11", "BM_DecodeLargeTextureAlone/11",
          "2048 x 2048: the next pack shown against decoding its texture alone (target under 2)"},
         {"BM_NextPackWithLargeTexture/12", "BM_OneFrameAt60Hz/iterations:1/manual_time",
          "4096 x 4096: the next pack shown against one 60 Hz frame (target at most 1)"},
         {"BM_DecodeIntoKeptPicture/12/real_time", "BM_OneFrameAt60Hz/iterations:1/manual_time",
          "4096 x 4096: its texture decoded as the preview does it against one 60 Hz frame"}});
}
