/*
 * Builds the archive described by an entry spec for each test. It snapshots the archive's index,
 * data and decoded entries before any edit, so later checks can compare them byte for byte. It
 * then loads the engine's index of the archive and writes a second sound into the program folder
 * as the import source. The helpers follow the view's order of calls: LoadPack reads a pack,
 * ImportNewSound edits its sound frame through a scripted prompt, LeavePack writes the pack into a
 * temporary pack and reads it back, and Save hands the current pack to SaveEdits. SoundOfPack
 * reloads before reading, so it shows what a later open of that pack would see.
 */
#pragma once
// A synthetic game folder for the save and revert tests: an archive of four packs, two of them
// the sample pack (stored plain and zp1-compressed), loaded the way the view loads a pack.
#include <gtest/gtest.h>

#include "content/frames/frame_transfer.h"
#include "content/save_revert.h"
#include "content/sounds/sound_stream.h"
#include "engine/temp_packs.h"
#include "platform/file.h"
#include "tests/content/frame_test_support.h"
#include "tests/fixtures/archive_builder.h"
#include "tests/fixtures/archive_reader.h"
#include "tests/fixtures/codec_containers.h"
#include "tests/fixtures/ogg_builder.h"
#include "tests/support/recording_message_sink.h"

namespace frametest {

// Pack numbers count from 1: kPlainPack is spec.entries[1] and kZp1Pack is spec.entries[2], the
// two that hold the sample pack; entries 0 and 3 hold pattern bytes.
inline constexpr std::uint32_t kPlainPack = 2;
inline constexpr std::uint32_t kZp1Pack = 3;
inline constexpr std::uint32_t kPackCount = 4;

struct ArchiveFixture : ::testing::Test {
    void SetUp() override {
        ogg = fixtures::EncodeOggVorbis({});
        // A sound of another spec than `ogg`, so an imported sound can be told apart from the
        // original one.
        newOgg = fixtures::EncodeOggVorbis({2, 11025, 3000, 660.0f});
        const Bytes pack = SamplePack(Scrambled(ogg));
        fixtures::ArchiveSpec spec;
        spec.entries.resize(kPackCount);
        spec.entries[0].stored = fixtures::PatternBytes(100, 1);
        spec.entries[1].stored = pack;
        // The same pack split into compressed chunks; decodedSize below records its size before
        // compression.
        spec.entries[2].stored =
            fixtures::BuildZp1({fixtures::CompressedChunks(pack, 0x40000), false, {}, {}});
        spec.entries[2].decodedSize = pack.size();
        spec.entries[3].stored = fixtures::PatternBytes(77, 4);
        built = fixtures::WriteArchive(spec, game.Path());
        // Taken before any edit: failed saves and reverts must leave the archive equal to these.
        originalIndex = testsupport::ReadFileBytes(built.indexPath);
        originalData = testsupport::ReadFileBytes(built.dataPath);
        originalEntries = Entries();
        file = {"LINKDATA.IDX", built.indexPath.string(), false, kPackCount};
        ASSERT_TRUE(archiveIndex.Load(file.dataFilePath));
        testsupport::WriteFileBytes(program / "new.ogg", newOgg);
    }
    // Clears any write budget a test left set, so an assertion that stops a test between setting
    // and clearing it does not make later tests' writes fail.
    void TearDown() override { platform::SetWriteBudgetForTests(std::nullopt); }

    std::filesystem::path TempPack(std::uint32_t pack) const {
        // Temporary pack slots count from 0, so pack 2 goes to slot 1.
        return engine::TempPackPath(engine::TempPackFolder(file.dataFileName), pack - 1);
    }

    // As the view loads a pack: from its temporary pack when there is one.
    void LoadPack(std::uint32_t pack) {
        curPack = engine::CPackTree();
        if (std::filesystem::exists(TempPack(pack))) {
            const auto size = static_cast<std::uint32_t>(std::filesystem::file_size(TempPack(pack)));
            // A temporary pack is a whole file, so the root spans it from offset 0.
            ASSERT_TRUE(curPack.LoadRoot(TempPack(pack), 0, size, engine::ByteOrder::Little));
        } else {
            const engine::IndexEntry& entry = archiveIndex.Pack(pack);
            ASSERT_TRUE(curPack.LoadRoot(archiveIndex.GetBinPath(), entry.offset,
                                         static_cast<std::uint32_t>(entry.storedSize),
                                         engine::ByteOrder::Little));
        }
    }

    // As the view leaves a modified pack and comes back to it.
    void LeavePack(std::uint32_t pack) {
        ASSERT_TRUE(
            engine::ClaimTempPackFolder(engine::TempPackFolder(file.dataFileName), file.dataFilePath));
        ASSERT_TRUE(curPack.SaveToFile(TempPack(pack)));
        // Reloading makes the tree read from the temporary pack just written, as the view does
        // when it comes back to the pack.
        LoadPack(pack);
    }

    void ImportNewSound(std::uint32_t pack) {
        // The queued answer is taken by the file prompt that ImportFrame shows; SetUp wrote that
        // file.
        prompts.answers.push_back(program / "new.ogg");
        ASSERT_EQ(content::ImportFrame(curPack, {kSoundFrame, pack}, false, prompts, memory),
                  content::FrameTransferResult::Done);
    }

    Bytes SoundOfPack(std::uint32_t pack) {
        LoadPack(pack);
        // Frame numbers count from 1, the frames vector from 0.
        const engine::PackNode* node = curPack.Resolve(curPack.frames.at(kSoundFrame - 1));
        const engine::Expected<Bytes> ogg =
            content::UnwrapSoundStream(std::span(node->data).first(node->size));
        // A stream that cannot be unwrapped gives empty bytes, which compare unequal to any sound.
        return ogg ? *ogg : Bytes{};
    }

    // packMode defaults to 2, one of the two modes the mode test runs; busy is passed so tests can
    // check that it is lowered afterwards.
    content::SaveResult Save(std::uint32_t pack, std::uint32_t frame, std::uint32_t packMode = 2) {
        return content::SaveEdits(curPack, archiveIndex, file, {pack, frame}, packMode, busy);
    }

    // Every entry of the data file, read apart from the engine.
    std::vector<Bytes> Entries() const { return fixtures::ReadArchiveEntries(built.indexPath, false); }

    testsupport::ScratchProgramFolder program;
    testsupport::ScratchFolder game;
    testsupport::RecordingMessageSink sink;
    ScriptedFilePrompts prompts;
    content::FrameTransferMemory memory;
    content::OpenDataFile file;
    engine::CArchiveIndex archiveIndex;
    engine::CPackTree curPack;
    fixtures::BuiltArchive built;
    Bytes ogg;
    Bytes newOgg;
    Bytes originalIndex;
    Bytes originalData;
    std::vector<Bytes> originalEntries;
    std::atomic<bool> busy{false};
};

}  // namespace frametest
