// The sample game folder loads with the engine as its header promises.
#include <gtest/gtest.h>

#include "engine/archive_index.h"
#include "engine/pack_tree.h"
#include "tests/fixtures/game_folder_builder.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"

namespace {

using engine::PackNodeKind;
namespace sample = fixtures::sample_game;

class SampleGameFolderTest : public ::testing::Test {
  protected:
    // Resolves each frame locator of the loaded pack to its node kind, in frame order; the result
    // of Resolve is dereferenced, so every locator must resolve.
    std::vector<PackNodeKind> FrameKinds() {
        std::vector<PackNodeKind> kinds;
        for (const engine::PackLocator& frame : curPack.frames) kinds.push_back(curPack.Resolve(frame)->kind);
        return kinds;
    }

    testsupport::ScratchFolder scratch;
    testsupport::RecordingMessageSink messages;
    engine::CArchiveIndex archiveIndex;
    engine::CPackTree curPack;
};

TEST_F(SampleGameFolderTest, EveryPackLoadsWithItsFrames) {
    const fixtures::BuiltGameFolder game = fixtures::WriteSampleGameFolder(scratch.Path() / "game");
    EXPECT_TRUE(std::filesystem::is_regular_file(game.executable));
    ASSERT_TRUE(archiveIndex.Load(game.archive.indexPath.string()));
    ASSERT_EQ(archiveIndex.PackCount(), sample::kPackCount);

    // One list per pack in index order; the fourth pack has no frames.
    const std::vector<std::vector<PackNodeKind>> expected = {
        {PackNodeKind::Texture, PackNodeKind::Texture, PackNodeKind::Texture},
        {PackNodeKind::Sound},
        {PackNodeKind::Texture, PackNodeKind::Sound},
        {},
    };
    for (std::uint32_t pack = 0; pack < sample::kPackCount; ++pack) {
        // Index entries are numbered from 1, so loop pack 0 reads entry 1.
        const engine::IndexEntry& entry = archiveIndex.Pack(pack + 1);
        // Each pack is read from the shared data file at its index offset, with the stored size
        // narrowed to 32 bits.
        ASSERT_TRUE(curPack.LoadRoot(game.archive.dataPath, entry.offset,
                                     static_cast<std::uint32_t>(entry.storedSize),
                                     engine::ByteOrder::Little));
        EXPECT_EQ(FrameKinds(), expected[pack]) << "pack " << pack + 1;
        EXPECT_EQ(curPack.frames.size(), sample::kFrameCounts[pack]);
    }
    // Read after the loop, so it reflects the state left by the last pack's load.
    EXPECT_EQ(curPack.models.size(), 1u);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SampleGameFolderTest, LooseSoundIsOnePackWithOneSound) {
    const fixtures::BuiltGameFolder game = fixtures::WriteSampleGameFolder(scratch.Path() / "game");
    // A loose sound file is loaded as a root from offset 0 over its whole length.
    const auto length = static_cast<std::uint32_t>(std::filesystem::file_size(game.looseSound));
    ASSERT_TRUE(curPack.LoadRoot(game.looseSound, 0, length, engine::ByteOrder::Little));
    EXPECT_EQ(FrameKinds(), std::vector<PackNodeKind>{PackNodeKind::Sound});
    // Beyond the one frame, the pack must list exactly one sound.
    EXPECT_EQ(curPack.sounds.size(), 1u);
}

}  // namespace
