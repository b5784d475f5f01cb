// The four batch exports over synthetic game folders: which files each writes, what they hold,
// the progress it reports, abort between items, and the current pack's edits kept.
#include "content/batch/batch_exports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/batch/batch_state.h"
#include "engine/temp_packs.h"
#include "platform/path_text.h"
#include "tests/fixtures/codec_containers.h"
#include "tests/fixtures/game_folder_builder.h"
#include "tests/fixtures/pack_builders.h"
#include "tests/fixtures/texture_builder.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"

namespace {

using fixtures::Bytes;
namespace fs = std::filesystem;

// Loads packs as the view does: from the pack's temporary pack when one exists, else from the
// data file (the loose file as a whole).
class LoadingView final : public content::BatchView {
  public:
    // Holds references to the fixture's pack tree, index and open-file record, which must outlive
    // the view. It keeps no state besides the list of loaded packs.
    LoadingView(engine::CPackTree& pack, engine::CArchiveIndex& index, content::OpenDataFile& file)
        : m_pack(pack), m_index(index), m_file(file) {}

    void LoadPack(std::uint32_t pack) override {
        // Pack numbers are recorded before loading, in the order the export asks for them.
        loaded.push_back(pack);
        // Temporary packs are numbered from zero, so pack 1 maps to temp pack 0, as the edit test
        // checks.
        const fs::path temp = engine::TempPackPath(engine::TempPackFolder(m_file.dataFileName), pack - 1);
        if (fs::exists(temp)) {
            m_pack.LoadRoot(temp, 0, static_cast<std::uint32_t>(fs::file_size(temp)),
                            engine::ByteOrder::Little);
        } else if (m_file.looseFile) {
            const fs::path path = platform::PathFromUtf8(m_file.dataFilePath);
            m_pack.LoadRoot(path, 0, static_cast<std::uint32_t>(fs::file_size(path)),
                            engine::ByteOrder::Little);
        } else {
            // Otherwise the index gives the pack's offset and stored size in the data file, and
            // the size is narrowed to 32 bits here.
            const engine::IndexEntry& entry = m_index.Pack(pack);
            m_pack.LoadRoot(m_index.GetBinPath(), entry.offset, static_cast<std::uint32_t>(entry.storedSize),
                            engine::ByteOrder::Little);
        }
    }
    // Any call an export must not make fails the test. ResumeAfterStop is allowed and does
    // nothing.
    void ShowFrame(std::uint32_t) override { ADD_FAILURE() << "an export shows no frame"; }
    void ClearCommandFlags() override { ADD_FAILURE() << "an export leaves the commands alone"; }
    void ResumeAfterStop() override {}
    void PostOpenDataFile() override { ADD_FAILURE() << "an export does not reopen the file"; }

    std::vector<std::uint32_t> loaded;

  private:
    engine::CPackTree& m_pack;
    engine::CArchiveIndex& m_index;
    content::OpenDataFile& m_file;
};

// Records the progress as the dialog would show it; `onProgress` runs at each step.
class RecordingProgress final : public content::BatchProgress {
  public:
    // Keeps a reference to the counters, so each ShowProgress reads the values current at that
    // step.
    explicit RecordingProgress(const content::BatchCounters& counters) : m_counters(counters) {}
    void ShowStatus(const std::string&) override { ADD_FAILURE() << "an export has no status line"; }
    void ShowProgress() override {
        // Each step is recorded as done/total, e.g. "2/4" while the second of four packs is being
        // exported.
        texts.push_back(std::to_string(m_counters.nProgressDone) + "/" +
                        std::to_string(m_counters.nProgressTotal));
        // onProgress runs after recording, so a test can count steps in texts and raise bAbort at
        // a chosen one.
        if (onProgress) onProgress();
    }
    void SetRange(std::uint32_t total) override { ranges.push_back(total); }
    void SetPosition(std::uint32_t done) override { positions.push_back(done); }
    void Finished() override {}

    std::vector<std::string> texts;
    std::vector<std::uint32_t> ranges;
    std::vector<std::uint32_t> positions;
    std::function<void()> onProgress;

  private:
    const content::BatchCounters& m_counters;
};

class BatchExports : public ::testing::Test {
  protected:
    // The output folder exists before each test; one test removes it to make writes fail.
    BatchExports() { fs::create_directories(out); }

    // An ASSERT failure here returns only from this helper. The record names LINKDATA.IDX, marks
    // the file as not loose and takes the pack count from the index.
    void OpenArchive(const fs::path& indexPath) {
        ASSERT_TRUE(index.Load(platform::Utf8FromPath(indexPath)));
        file = {"LINKDATA.IDX", platform::Utf8FromPath(indexPath), false, index.PackCount()};
    }

    void Run(void (*worker)(content::BatchContext&), std::uint32_t first, std::uint32_t last) {
        // The request carries the output folder and the inclusive pack range. Each Run builds a
        // fresh context over the same fixture members, so counters and the output folder carry
        // over from one run to the next.
        const content::BatchRequest request{false, 0, platform::Utf8FromPath(out), first, last};
        content::BatchContext context{view,  progress,  request, file, program.Path(), {},
                                      index, shownPack, pack,    busy, counters};
        worker(context);
    }

    std::vector<std::string> FilesWritten() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(out))
            names.push_back(platform::Utf8FromPath(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

    Bytes Written(const std::string& name) const { return testsupport::ReadFileBytes(out / name); }

    testsupport::ScratchProgramFolder program;
    testsupport::ScratchFolder game;
    // Declared after game so that it is built from the scratch path. view and progress come last
    // because they take references to members declared above them.
    fs::path out = game / "export";
    testsupport::RecordingMessageSink sink;
    engine::CPackTree pack;
    engine::CArchiveIndex index;
    content::OpenDataFile file;
    std::atomic<bool> busy{false};
    std::uint32_t shownPack = 0;
    content::BatchCounters counters;
    LoadingView view{pack, index, file};
    RecordingProgress progress{counters};
};

Bytes UniformPixels(std::uint32_t count, std::array<std::uint8_t, 4> bgra) {
    Bytes pixels;
    for (std::uint32_t i = 0; i < count; ++i) pixels.insert(pixels.end(), bgra.begin(), bgra.end());
    return pixels;
}

Bytes PixelsOf(const Bytes& bmp) { return bmp.size() < 54 ? Bytes{} : Bytes(bmp.begin() + 54, bmp.end()); }

TEST_F(BatchExports, PicturesAreTheFramesOfEachPackAsBmpAndSoundFramesAreSkipped) {
    const fixtures::BuiltGameFolder sample = fixtures::WriteSampleGameFolder(game.Path());
    OpenArchive(sample.archive.indexPath);
    // Packs 1 to 4 of the sample folder. Files are named by the 8-digit pack number and the
    // 5-digit frame number.
    Run(content::BatchExportPictures, 1, 4);

    EXPECT_EQ(FilesWritten(), (std::vector<std::string>{"00000001_00001.bmp", "00000001_00002.bmp",
                                                        "00000001_00003.bmp", "00000003_00001.bmp"}));
    EXPECT_EQ(PixelsOf(Written("00000001_00001.bmp")),
              UniformPixels(16 * 8, fixtures::sample_game::kOpaqueBlocks.uniformBgra));
    EXPECT_EQ(PixelsOf(Written("00000001_00002.bmp")),
              UniformPixels(8 * 8, fixtures::sample_game::kAlphaBlocks.uniformBgra));
    EXPECT_EQ(PixelsOf(Written("00000001_00003.bmp")), fixtures::SampleRawPixels());
    // Pack 3's picture holds the same raw texture as pack 1's third frame, so the whole files
    // compare equal.
    EXPECT_EQ(Written("00000003_00001.bmp"), Written("00000001_00003.bmp"));
    EXPECT_TRUE(sink.shown.empty());

    // Each pack in the range is loaded once, in order, the model pack included.
    EXPECT_EQ(view.loaded, (std::vector<std::uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(progress.ranges, std::vector<std::uint32_t>{4});
    // Position 0 is set at the start and then once after each pack. In the texts, the done count
    // is the number of the pack being worked on, so pack 1's three frames all read 1/4.
    EXPECT_EQ(progress.positions, (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
    // One step per frame, sounds included; the model pack has none.
    EXPECT_EQ(progress.texts, (std::vector<std::string>{"1/4", "1/4", "1/4", "2/4", "3/4", "3/4"}));
}

TEST_F(BatchExports, SoundsAndModelsAreTheirBytesAndPacksWithoutThemWriteNothing) {
    const fixtures::BuiltGameFolder sample = fixtures::WriteSampleGameFolder(game.Path());
    OpenArchive(sample.archive.indexPath);
    Run(content::BatchExportSounds, 1, 3);
    EXPECT_EQ(FilesWritten(), (std::vector<std::string>{"00000002_00001.ogg", "00000003_00001.ogg"}));
    EXPECT_EQ(Written("00000002_00001.ogg"), sample.soundOgg);
    EXPECT_EQ(Written("00000003_00001.ogg"), sample.soundOgg);
    // The last step comes from pack 3's sound, shown as 3 of 3.
    EXPECT_EQ(progress.texts.back(), "3/3");
    EXPECT_EQ(progress.positions.back(), 3u);

    // Only pack 4 holds a model. The folder is not cleared between runs, so it now holds two Ogg
    // files and one g1m.
    Run(content::BatchExportModels, 2, 4);
    EXPECT_EQ(Written("00000004_00001.g1m"), fixtures::BuildG1m(96, 3));
    EXPECT_EQ(FilesWritten().size(), 3u);
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(BatchExports, DataBlocksAreThePacksAsSavedDecoded) {
    // Three stored forms: a zp1 container of 0x8000-byte chunks, a chunked zlib container of
    // 0x1000-byte chunks, and 700 bytes stored as they are. Each must come out as its plain bytes.
    const Bytes first = fixtures::CompressibleBytes(90000, 1);
    const Bytes second = fixtures::CompressibleBytes(5000, 2);
    const Bytes third = fixtures::PatternBytes(700, 3);
    fixtures::ArchiveSpec spec;
    fixtures::ChunkedContainerSpec zp1;
    zp1.chunks = fixtures::CompressedChunks(first, 0x8000);
    fixtures::ChunkedContainerSpec chunked;
    chunked.chunks = fixtures::CompressedChunks(second, 0x1000);
    for (const Bytes& stored : {fixtures::BuildZp1(zp1), fixtures::BuildChunkedZlib(chunked), third}) {
        fixtures::ArchiveEntrySpec entry;
        entry.stored = stored;
        spec.entries.push_back(entry);
    }
    const fixtures::BuiltArchive archive = fixtures::WriteArchive(spec, game.Path());
    OpenArchive(archive.indexPath);
    // A temporary pack of pack 2 is not what the data file holds: it is not exported.
    ASSERT_TRUE(engine::ClaimTempPackFolder(engine::TempPackFolder("LINKDATA.IDX"), file.dataFilePath));
    testsupport::WriteFileBytes(engine::TempPackPath(engine::TempPackFolder("LINKDATA.IDX"), 1),
                                Bytes(40, 9));

    Run(content::BatchExportDataBlocks, 1, 3);
    EXPECT_EQ(FilesWritten(), (std::vector<std::string>{"00000001.data", "00000002.data", "00000003.data"}));
    EXPECT_EQ(Written("00000001.data"), first);
    EXPECT_EQ(Written("00000002.data"), second);
    EXPECT_EQ(Written("00000003.data"), third);
    // Data blocks are read from the data file directly, so no pack is loaded through the view.
    EXPECT_TRUE(view.loaded.empty());
    // One step per pack here, as each pack yields one file.
    EXPECT_EQ(progress.texts, (std::vector<std::string>{"1/3", "2/3", "3/3"}));
    EXPECT_EQ(progress.positions, (std::vector<std::uint32_t>{0, 1, 2, 3}));
}

TEST_F(BatchExports, LooseFileIsPackOneWhole) {
    const Bytes plain = fixtures::CompressibleBytes(20000, 4);
    fixtures::ChunkedContainerSpec zp1;
    zp1.chunks = fixtures::CompressedChunks(plain, 0x4000);
    const fs::path loose = game / "data" / "bgm.bin";
    fs::create_directories(loose.parent_path());
    testsupport::WriteFileBytes(loose, fixtures::BuildZp1(zp1));
    // The record holds the name, UTF-8 path, the loose flag set, and a pack count of 1.
    file = {"bgm.bin", platform::Utf8FromPath(loose), true, 1};

    Run(content::BatchExportDataBlocks, 1, 1);
    EXPECT_EQ(FilesWritten(), std::vector<std::string>{"00000001.data"});
    EXPECT_EQ(Written("00000001.data"), plain);
}

// A stored size of 4 GiB or more is never cut to its low word: such a record is listed as a
// failed read, and the packs around it are exported.
TEST_F(BatchExports, ARecordOfFourGibibytesOrMoreIsAFailedRead) {
    fixtures::ArchiveSpec spec;
    for (std::uint8_t i = 1; i <= 3; ++i) {
        fixtures::ArchiveEntrySpec entry;
        entry.stored = fixtures::PatternBytes(64, i);
        // 2^32 + 16 would become 16 if cut to its low word, which would fit within the 64 bytes
        // actually stored.
        if (i == 2) entry.storedSize = 0x100000000ull + 16;
        spec.entries.push_back(entry);
    }
    OpenArchive(fixtures::WriteArchive(spec, game.Path()).indexPath);

    Run(content::BatchExportDataBlocks, 1, 3);
    // Packs 1 and 3 still get their files; pack 2 appears only in the failure list.
    EXPECT_EQ(FilesWritten(),
              (std::vector<std::string>{"00000001.data", "00000003.data", "quarnel-export-failures.txt"}));
    EXPECT_EQ(Written("00000003.data"), fixtures::PatternBytes(64, 3));
    const Bytes listed = Written("quarnel-export-failures.txt");
    const std::string list(listed.begin(), listed.end());
    // The list line starts with the file name, a tab and the reason, and there is exactly one
    // line.
    EXPECT_EQ(list.rfind("00000002.data\t文件读取失败！", 0), 0u) << list;
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 1) << list;
}

TEST_F(BatchExports, TheRangeIsHeldToThePacksOfTheFile) {
    const fixtures::BuiltGameFolder sample = fixtures::WriteSampleGameFolder(game.Path());
    OpenArchive(sample.archive.indexPath);
    struct Case {
        std::uint32_t first, last;
        std::vector<std::uint32_t> loaded;
        std::uint32_t total;
    };
    // Ranges are clamped to packs 1..4. 0..0 exports nothing, 0..1 starts at pack 1, 3..99 stops
    // at pack 4 with a total of 2, and 5..9 lies past the end.
    const Case cases[] = {{0, 0, {}, 0}, {0, 1, {1}, 1}, {3, 99, {3, 4}, 2}, {5, 9, {}, 0}};
    for (const Case& c : cases) {
        view.loaded.clear();
        Run(content::BatchExportModels, c.first, c.last);
        EXPECT_EQ(view.loaded, c.loaded) << c.first << ".." << c.last;
        EXPECT_EQ(counters.nProgressTotal, c.total) << c.first << ".." << c.last;
    }
}

TEST_F(BatchExports, AbortStopsBeforeTheNextItemAndTheNextPack) {
    const fixtures::BuiltGameFolder sample = fixtures::WriteSampleGameFolder(game.Path());
    OpenArchive(sample.archive.indexPath);
    // The second progress step is pack 1's second frame. Raising bAbort there still lets that
    // frame's file be written, but the third frame and later packs are not exported.
    progress.onProgress = [this] {
        if (progress.texts.size() == 2) counters.bAbort = true;
    };
    Run(content::BatchExportPictures, 1, 4);
    EXPECT_EQ(FilesWritten(), (std::vector<std::string>{"00000001_00001.bmp", "00000001_00002.bmp"}));
    EXPECT_EQ(view.loaded, std::vector<std::uint32_t>{1});
    EXPECT_EQ(progress.positions, (std::vector<std::uint32_t>{0, 1}));

    // Raised before the start, nothing is loaded and nothing written.
    view.loaded.clear();
    fs::remove_all(out);
    fs::create_directories(out);
    // counters.bAbort is still set from the run above, so this export stops before loading any
    // pack.
    Run(content::BatchExportSounds, 1, 4);
    EXPECT_TRUE(view.loaded.empty());
    EXPECT_TRUE(FilesWritten().empty());
}

TEST_F(BatchExports, EditsOfTheCurrentPackAreWrittenToItsTemporaryPackBeforeTheFirstLoad) {
    const fixtures::BuiltGameFolder sample = fixtures::WriteSampleGameFolder(game.Path());
    OpenArchive(sample.archive.indexPath);
    // Pack 1 is loaded and its third frame replaced by a 4 x 2 white texture (Log2Size(2, 1)).
    // shownPack marks it as the pack on screen.
    view.LoadPack(1);
    const Bytes white = UniformPixels(4 * 2, {0xFF, 0xFF, 0xFF, 0xFF});
    const Bytes edited = fixtures::BuildTextureNode(fixtures::TextureNodeSpec().Log2Size(2, 1).Data(white));
    ASSERT_TRUE(pack.ReplaceNodeData(pack.frames[2], edited));
    shownPack = 1;

    Run(content::BatchExportPictures, 1, 1);
    // The export must first save the edited pack as temp pack 0, which LoadPack then reads in
    // place of the data file.
    EXPECT_TRUE(fs::exists(engine::TempPackPath(engine::TempPackFolder("LINKDATA.IDX"), 0)));
    EXPECT_EQ(PixelsOf(Written("00000001_00003.bmp")), white);
    EXPECT_TRUE(sink.shown.empty());
}

// The folder gone before the first file: every later write would fail as well, so the export
// stops at once with one message, and no further pack is loaded.
TEST_F(BatchExports, AFolderThatCannotBeWrittenStopsTheExportWithOneMessage) {
    const fixtures::BuiltGameFolder sample = fixtures::WriteSampleGameFolder(game.Path());
    OpenArchive(sample.archive.indexPath);
    // With the folder gone, the first write fails. Pack 1 was already loaded by then, and the
    // folder is not recreated.
    fs::remove_all(out);
    Run(content::BatchExportPictures, 1, 3);
    ASSERT_EQ(sink.shown.size(), 1u);
    // The message names the folder with a trailing separator and counts zero files written and
    // zero failed.
    EXPECT_EQ(sink.shown[0].text, "导出文件夹无法写入，导出已停止：\n " + platform::Utf8FromPath(out) +
                                      platform::kPathSeparator + "\n导出结果：导出 0 个文件，失败 0 个。");
    EXPECT_EQ(sink.shown[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(view.loaded, std::vector<std::uint32_t>{1});
    EXPECT_FALSE(fs::exists(out));
}

// Names 64 x 64 pixels but holds only 64 bytes, so its export fails.
Bytes ShortTexture() {
    return fixtures::BuildTextureNode(fixtures::TextureNodeSpec().Log2Size(6, 6).Data(Bytes(64)));
}

// Textures whose headers name more pixels than they hold, in two packs: the others are written,
// the damaged ones listed with their reason in the folder, and one box says so at the end.
TEST_F(BatchExports, ItemsThatFailAreListedInTheFolderAndToldOnceAtTheEnd) {
    // A valid 2 x 2 texture: 16 bytes at 4 a pixel.
    const Bytes raw =
        fixtures::BuildTextureNode(fixtures::TextureNodeSpec().Log2Size(1, 1).Data(Bytes(16, 5)));
    fixtures::ArchiveSpec spec;
    // Pack 1 holds the valid texture and a short one; pack 2 holds a short one only.
    for (const Bytes& plain :
         {fixtures::BuildG1t({raw, ShortTexture()}), fixtures::BuildG1t({ShortTexture()})}) {
        fixtures::ArchiveEntrySpec entry;
        entry.stored = plain;
        spec.entries.push_back(entry);
    }
    const fixtures::BuiltArchive archive = fixtures::WriteArchive(spec, game.Path());
    OpenArchive(archive.indexPath);

    Run(content::BatchExportPictures, 1, 2);

    const fs::path list = out / "quarnel-export-failures.txt";
    EXPECT_EQ(FilesWritten(),
              (std::vector<std::string>{"00000001_00001.bmp", "quarnel-export-failures.txt"}));
    const Bytes listed = Written("quarnel-export-failures.txt");
    EXPECT_EQ(std::string(listed.begin(), listed.end()),
              "00000001_00002.bmp\t未知的图片数据!\n00000002_00001.bmp\t未知的图片数据!\n");
    ASSERT_EQ(sink.shown.size(), 1u);
    // The single box counts one file written and two failed, and gives the list's path.
    EXPECT_EQ(sink.shown[0].text, "导出结果：导出 1 个文件，失败 2 个。\n2 项未能完成，清单已写入：\n " +
                                      platform::Utf8FromPath(list));
    // Failures do not stop the progress: the position still reaches the last pack.
    EXPECT_EQ(progress.positions.back(), 2u);

    // The next export of the folder without a failure says nothing and takes the old list away.
    sink.shown.clear();
    // Pack 1 alone still has a failing frame, so the box comes again.
    Run(content::BatchExportPictures, 1, 1);
    EXPECT_EQ(sink.shown.size(), 1u) << "pack 1 still holds a damaged texture";
    sink.shown.clear();
    // The data blocks of both packs read without failure, so no box appears and the list from
    // before is deleted.
    Run(content::BatchExportDataBlocks, 1, 2);
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_FALSE(fs::exists(list));
}

TEST_F(BatchExports, AnAbortedExportSaysHowFarItCame) {
    const fixtures::BuiltGameFolder sample = fixtures::WriteSampleGameFolder(game.Path());
    OpenArchive(sample.archive.indexPath);
    // Aborting at the second step, inside pack 1, reports one of four packs processed and two
    // files written.
    progress.onProgress = [this] {
        if (progress.texts.size() == 2) counters.bAbort = true;
    };
    Run(content::BatchExportPictures, 1, 4);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "导出已中止：已处理 1/4 个数据包，导出 2 个文件，失败 0 个。");
    EXPECT_EQ(sink.shown[0].icon, platform::MessageIcon::Information);

    // Raised after the last item, the export had nothing left to do: it was not cut short.
    sink.shown.clear();
    counters.bAbort = false;
    progress.texts.clear();
    // Pack 2's only step is its one sound, which is the last item. Raising bAbort there cuts
    // nothing short, so no box appears.
    progress.onProgress = [this] {
        if (progress.texts.size() == 1) counters.bAbort = true;
    };
    Run(content::BatchExportSounds, 2, 2);
    EXPECT_TRUE(sink.shown.empty());
}

}  // namespace
