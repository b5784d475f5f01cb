// Random archives edited pack by pack through the temporary packs and rebuilt, twice, in every
// sequence of the two rebuild modes: every pack keeps what was put in, and the packs never
// edited keep their stored bytes.
#include "tests/engine/archive_edit_fixture.h"

namespace {

using namespace archiveedit;
using engine::RebuildMode;

struct ArchiveEditProperty : ArchiveEditFixture {};

TEST_F(ArchiveEditProperty, TwoSavesOfRandomEditsKeepEveryPack) {
    int compressedRoots = 0, plainRoots = 0, severalParts = 0;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        std::filesystem::remove_all(game);
        std::filesystem::remove_all(folder);
        const RandomArchive made = MakeRandomArchive(random, seed % 2 == 0);
        Build(made);
        if (HasFatalFailure()) return;
        severalParts += archiveIndex.m_nPartCount > 1;
        for (const fixtures::ArchiveEntrySpec& entry : made.spec.entries) {
            if (entry.stored.empty()) continue;
            const bool compressed =
                engine::SniffCompression(entry.stored, entry.stored.size(), archiveIndex.Order()) !=
                engine::CompressionKind::None;
            (compressed ? compressedRoots : plainRoots) += 1;
        }
        for (std::uint32_t save = 0; save < 2; ++save) {
            // Every four seeds go through the four sequences of the two modes.
            const RebuildMode mode = (seed >> save) % 2 == 0 ? RebuildMode::Append : RebuildMode::FullRewrite;
            SCOPED_TRACE(testing::Message() << "save " << save + 1
                                            << (mode == RebuildMode::Append ? " append" : " full rewrite"));
            SaveRound(random, mode);
            if (HasFatalFailure()) return;
            EXPECT_EQ(archiveIndex.m_bBigEndian, made.spec.bigEndian ? 1u : 0u);
        }
    }
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_GT(compressedRoots, 5);
    EXPECT_GT(plainRoots, 5);
    EXPECT_GT(severalParts, 3);
}

}  // namespace
