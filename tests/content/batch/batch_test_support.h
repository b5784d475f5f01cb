#pragma once
// A synthetic game for the batch tests, in either byte order, and recorders behind the batch's
// view and progress seams. The view recorder loads packs the way the view does: from the
// temporary pack when there is one, else from the data file.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/batch/batch_context.h"
#include "content/batch/batch_state.h"
#include "content/batch/batch_thread.h"
#include "content/frames/shown_frame_node.h"
#include "content/textures/texture_layout.h"
#include "engine/stored_entry.h"
#include "engine/temp_packs.h"
#include "platform/file.h"
#include "platform/path_text.h"
#include "tests/content/frame_test_support.h"
#include "tests/engine/shown_failure.h"
#include "tests/fixtures/archive_builder.h"
#include "tests/fixtures/archive_reader.h"
#include "tests/fixtures/codec_containers.h"
#include "tests/fixtures/ogg_builder.h"
#include "tests/support/recording_message_sink.h"

namespace batchtest {

using fixtures::Bytes;

// The game's packs (1-based) and what each holds.
namespace game {
// zp1: a G1T of a 16 x 16 DXT1 texture and a 4 x 4 raw texture: frames 1 and 2.
inline constexpr std::uint32_t kTexturePack = 1;
// stored as it is: a LINK of a G1T (one 4 x 4 raw texture), a G1L sound (value 7, flag 1) and a
// G1M model: frames 1 (texture) and 2 (sound), sound 1, model 1.
inline constexpr std::uint32_t kMixedPack = 2;
// ChunkedZlib: a G1L sound whose value word is -1: frame 1, sound 1.
inline constexpr std::uint32_t kFlaggedSoundPack = 3;
// stored as it is: a G1M model.
inline constexpr std::uint32_t kModelPack = 4;
// stored as it is: bytes of no known format.
inline constexpr std::uint32_t kRawPack = 5;
inline constexpr std::uint32_t kPackCount = 5;
inline constexpr std::uint32_t kMixedSoundValue = 7;
}  // namespace game

inline Bytes DxtTexture(bool bigEndian) {
    Bytes blocks;
    for (std::uint32_t i = 0; i < 16; ++i)
        fixtures::AppendBytes(
            blocks, fixtures::UniformColourBlock(static_cast<std::uint16_t>(0xF800 - i * 64), 0x001F, i % 4));
    fixtures::TextureNodeSpec spec;
    spec.Format(0x06).Log2Size(4, 4).Mips(1).Data(blocks);
    if (bigEndian) spec.BigEndian();
    return fixtures::BuildTextureNode(spec);
}

inline Bytes RawTexture(bool bigEndian, std::uint32_t seed) {
    fixtures::TextureNodeSpec spec;
    spec.Format(0x01).Log2Size(2, 2).Mips(1).Data(fixtures::PatternBgra(4, 4, seed));
    if (bigEndian) spec.BigEndian();
    return fixtures::BuildTextureNode(spec);
}

inline Bytes SoundStream(const Bytes& ogg, std::uint32_t value, std::uint32_t flag) {
    return fixtures::BuildZsnd(frametest::Scrambled(ogg), value, flag);
}

// The plain (decoded) bytes of every pack.
inline std::vector<Bytes> GamePacks(bool bigEndian, const Bytes& ogg) {
    return {
        fixtures::BuildG1t({DxtTexture(bigEndian), RawTexture(bigEndian, 1)}, bigEndian),
        fixtures::BuildLink({fixtures::BuildG1t({RawTexture(bigEndian, 2)}, bigEndian),
                             fixtures::BuildG1l(SoundStream(ogg, game::kMixedSoundValue, 1), bigEndian),
                             fixtures::BuildG1m(64, 3, bigEndian)},
                            fixtures::LinkTablePlace::At32, bigEndian),
        fixtures::BuildG1l(SoundStream(ogg, 0xFFFFFFFFu, 1), bigEndian),
        fixtures::BuildG1m(80, 4, bigEndian),
        fixtures::PatternBytes(100, 5),
    };
}

// Stands behind the view seam: loads into the context's pack as the view does, and records.
class RecordingView final : public content::BatchView {
  public:
    std::function<void(std::uint32_t pack)> load;
    std::function<void(std::uint32_t pack)> afterLoad;  // a test's hook, after the load
    std::vector<std::string> calls;
    // For each shown frame: whether the texture's data holds everything its header names.
    std::vector<bool> shownTexturesFit;
    engine::CPackTree* pack = nullptr;

    void LoadPack(std::uint32_t number) override {
        calls.push_back("load " + std::to_string(number));
        load(number);
        if (afterLoad) afterLoad(number);
    }
    void ShowFrame(std::uint32_t frame) override {
        calls.push_back("show " + std::to_string(frame));
        const engine::PackNode* node = pack->Resolve(pack->frames.at(frame - 1));
        const content::G1tTextureLayout layout =
            content::GetG1tTextureLayout(content::NodeBytes(*node), pack->order);
        shownTexturesFit.push_back(content::TextureFitsNode(layout, node->size));
    }
    void ClearCommandFlags() override { calls.push_back("clear"); }
    void ResumeAfterStop() override { calls.push_back("resume"); }
    void PostOpenDataFile() override { calls.push_back("post"); }
};

class RecordingProgress final : public content::BatchProgress {
  public:
    explicit RecordingProgress(const content::BatchCounters& counters) : m_counters(counters) {}
    std::function<void(const std::string&)> onStatus;
    std::vector<std::string> statuses;
    std::vector<std::string> bar;  // "range N" and "pos N" in order
    int finished = 0;

    void ShowStatus(const std::string& text) override {
        statuses.push_back(text);
        EXPECT_EQ(m_counters.strProgressStatus.Get(), text);
        if (onStatus) onStatus(text);
    }
    void ShowProgress() override {}
    void SetRange(std::uint32_t total) override {
        bar.push_back("range " + std::to_string(total));
        EXPECT_EQ(m_counters.nProgressTotal, total);
    }
    void SetPosition(std::uint32_t done) override {
        bar.push_back("pos " + std::to_string(done));
        EXPECT_EQ(m_counters.nProgressDone, done);
    }
    void Finished() override { ++finished; }

  private:
    const content::BatchCounters& m_counters;
};

// A game folder with an archive (or one loose pack file), a batch folder, and a context.
class BatchGame {
  public:
    explicit BatchGame(bool bigEndian, bool loose = false) : m_bigEndian(bigEndian) {
        ogg = fixtures::EncodeOggVorbis({});
        newOgg = fixtures::EncodeOggVorbis({2, 11025, 3000, 660.0f});
        plainPacks = GamePacks(bigEndian, ogg);
        if (loose) {
            looseFile = gameFolder / "data" / "stage.bin";
            std::filesystem::create_directories(looseFile.parent_path());
            testsupport::WriteFileBytes(looseFile, plainPacks[game::kTexturePack - 1]);
            archiveIndex.m_bBigEndian = bigEndian ? 1 : 0;  // as the archive opened before it left it
            file = {"stage.bin", looseFile.string(), true, 1};
        } else {
            fixtures::ArchiveSpec spec;
            spec.bigEndian = bigEndian;
            for (const Bytes& plain : plainPacks) spec.entries.push_back({plain, {}, {}, {}, 0});
            const Bytes& textures = plainPacks[game::kTexturePack - 1];
            spec.entries[game::kTexturePack - 1].stored =
                fixtures::BuildZp1({fixtures::CompressedChunks(textures, 0x40000), bigEndian, {}, {}});
            spec.entries[game::kTexturePack - 1].decodedSize = textures.size();
            const Bytes& flagged = plainPacks[game::kFlaggedSoundPack - 1];
            spec.entries[game::kFlaggedSoundPack - 1].stored = fixtures::BuildChunkedZlib(
                {fixtures::CompressedChunks(flagged, 0x100000), bigEndian, {}, {}});
            spec.entries[game::kFlaggedSoundPack - 1].decodedSize = flagged.size();
            built = fixtures::WriteArchive(spec, gameFolder.Path());
            file = {"LINKDATA.IDX", built.indexPath.string(), false, game::kPackCount};
            EXPECT_TRUE(archiveIndex.Load(file.dataFilePath));
        }
        view.pack = &curPack;
        view.load = [this](std::uint32_t pack) { LoadLikeView(pack); };
        request.strBatchFolder = platform::Utf8FromPath(mods.Path());
    }
    ~BatchGame() { platform::SetWriteBudgetForTests(std::nullopt); }

    content::BatchContext Context() {
        return {view,         progress,  request, file, program.Path(), settings,
                archiveIndex, shownPack, curPack, busy, counters};
    }

    // Runs the batch on its own thread and waits for it.
    void Run(content::BatchKind kind, bool import = true) {
        request.bBatchImport = import;
        request.nBatchKind = static_cast<std::uint32_t>(kind);
        content::BatchContext context = Context();
        content::BatchRunner runner;
        ASSERT_TRUE(runner.Start(context));
        runner.Join();
        // What the worker leaves in its request, and the index as the reopen it posts reads it.
        request = context.request;
        if (!view.calls.empty() && view.calls.back() == "post" && !file.looseFile) {
            EXPECT_TRUE(archiveIndex.Load(file.dataFilePath));
        }
    }

    // Pack `pack`'s entry in the data file, decoded as the game reads it.
    Bytes DecodedEntry(std::uint32_t pack) const {
        const engine::IndexEntry& entry = archiveIndex.Pack(pack);
        const std::optional<Bytes> decoded =
            testsupport::Shown(engine::ReadStoredEntry(built.dataPath, entry.offset,
                                                       static_cast<std::uint32_t>(entry.storedSize),
                                                       archiveIndex.Order()))
                .result;
        EXPECT_TRUE(decoded);
        return decoded ? *decoded : Bytes{};
    }

    std::filesystem::path TempPack(std::uint32_t pack) const {
        return engine::TempPackPath(engine::TempPackFolder(file.dataFileName), pack - 1);
    }

    void LoadLikeView(std::uint32_t pack) {
        curPack = engine::CPackTree();
        ASSERT_TRUE(pack >= 1 && pack <= file.packCount) << "no pack " << pack;
        if (std::filesystem::exists(TempPack(pack))) {
            const auto size = static_cast<std::uint32_t>(std::filesystem::file_size(TempPack(pack)));
            ASSERT_TRUE(curPack.LoadRoot(TempPack(pack), 0, size, archiveIndex.Order()));
        } else if (file.looseFile) {
            const auto size = static_cast<std::uint32_t>(std::filesystem::file_size(looseFile));
            ASSERT_TRUE(curPack.LoadRoot(looseFile, 0, size, archiveIndex.Order()));
        } else {
            const engine::IndexEntry& entry = archiveIndex.Pack(pack);
            ASSERT_TRUE(curPack.LoadRoot(archiveIndex.GetBinPath(), entry.offset,
                                         static_cast<std::uint32_t>(entry.storedSize), archiveIndex.Order()));
        }
    }

    // The decoded bytes of the pack's node that `list` entry `item` (1-based) locates, as a fresh
    // load of the data file (no temporary pack) finds it.
    Bytes ItemAfterReopen(std::uint32_t pack, std::vector<engine::PackLocator> engine::CPackTree::*list,
                          std::uint32_t item) {
        EXPECT_FALSE(std::filesystem::exists(TempPack(pack)));
        LoadLikeView(pack);
        const engine::PackNode* node = curPack.Resolve((curPack.*list).at(item - 1));
        const std::span<const std::uint8_t> bytes = content::NodeBytes(*node);
        return Bytes(bytes.begin(), bytes.end());
    }

    // Every stored entry of the data file, read apart from the engine.
    std::vector<Bytes> StoredEntries() const {
        return fixtures::ReadArchiveEntries(built.indexPath, m_bigEndian);
    }

    void WriteModFile(const std::string& name, const Bytes& bytes) const {
        testsupport::WriteFileBytes(mods / name, bytes);
    }

    testsupport::ScratchProgramFolder program;
    testsupport::ScratchFolder gameFolder;
    testsupport::ScratchFolder mods;
    testsupport::RecordingMessageSink sink;
    engine::CArchiveIndex archiveIndex;
    engine::CPackTree curPack;
    content::BatchRequest request;
    content::BatchCounters counters;
    RecordingView view;
    RecordingProgress progress{counters};
    content::BatchSettings settings;
    std::atomic<bool> busy{false};
    std::uint32_t shownPack = 1;
    content::OpenDataFile file;
    fixtures::BuiltArchive built;
    std::filesystem::path looseFile;
    Bytes ogg;
    Bytes newOgg;
    std::vector<Bytes> plainPacks;

  private:
    bool m_bigEndian;
};

// The statuses of an import over `packs` packs up to the begin of pack `lastPack`: each pack
// begun is counted in the status line.
inline std::vector<std::string> ImportStatusesTo(std::uint32_t packs, std::uint32_t lastPack) {
    std::vector<std::string> statuses = {"初始化导入......", "正在处理......"};
    for (std::uint32_t pack = 1; pack <= lastPack; ++pack)
        statuses.push_back("导入  " + std::to_string(pack) + "/" + std::to_string(packs));
    return statuses;
}

// The statuses of an import that ran to its end.
inline std::vector<std::string> FullImportStatuses(std::uint32_t packs = game::kPackCount) {
    std::vector<std::string> statuses = ImportStatusesTo(packs, packs);
    statuses.insert(statuses.end(), {"重构数据文件  ", "删除临时文件"});
    return statuses;
}

inline std::string ImportResult(std::uint32_t imported, std::uint32_t refused, std::uint32_t rebuilt) {
    return "导入结果：导入 " + std::to_string(imported) + " 个文件，拒绝 " + std::to_string(refused) +
           " 个，重构 " + std::to_string(rebuilt) + " 个数据包。";
}

// The texts of the boxes shown, in order.
inline std::vector<std::string> ShownTexts(const testsupport::RecordingMessageSink& sink) {
    std::vector<std::string> texts;
    for (const platform::Message& message : sink.shown) texts.push_back(message.text);
    return texts;
}

}  // namespace batchtest
