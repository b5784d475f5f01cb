/*
 * Edits loaded packs and saves them, then reads the result back and checks the new layout. Each
 * test loads a built entry through PackFixture, changes members with ReplaceNodeData at a frame or
 * locator, and calls SaveAndRead. It then compares the saved bytes with a freshly built entry, or
 * reloads them and checks the tree. The tests check offsets and tables in both byte orders,
 * compression kept per member, leaf roots, and what happens to member data and the side file after
 * a save. Failed writes and missing folders must keep the old file and the edits. RebuildNode is
 * also used on a single member.
 */
#include <gtest/gtest.h>

#include "engine/entry_codecs.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "tests/engine/pack_test_support.h"
#include "tests/fixtures/codec_containers.h"
#include "tests/fixtures/pack_builders.h"

namespace {

using engine::CompressionKind;
using engine::PackLocator;
using engine::PackNodeKind;
using fixtures::Bytes;
using fixtures::PatternBytes;
using packtest::Shape;

Bytes Sound(std::uint32_t seed, std::size_t size = 40) { return fixtures::BuildZsnd(PatternBytes(size, seed)); }

// Builds a locator whose depth is the number of indices. The indices go into path[1] onward, and
// path[0] keeps its default.
PackLocator Locator(std::initializer_list<std::uint16_t> entries) {
    PackLocator locator;
    locator.depth = static_cast<std::uint32_t>(entries.size());
    std::size_t k = 1;
    for (std::uint16_t entry : entries) locator.path[k++] = entry;
    return locator;
}

// Chunks of 100 make even small payloads span several chunks, and the spec records that size.
fixtures::ChunkedContainerSpec Chunks(const Bytes& plain, bool bigEndian = false) {
    fixtures::ChunkedContainerSpec spec;
    spec.chunks = fixtures::CompressedChunks(plain, 100);
    spec.bigEndian = bigEndian;
    spec.chunkSize = 100;
    return spec;
}

Bytes Decoded(const Bytes& stored, engine::ByteOrder order) {
    // Decodes a stored entry in the given byte order and returns only the decoded bytes.
    return testsupport::Shown(engine::DecodeStoredEntry(stored, order)).plain;
}

struct PackRebuildTest : packtest::PackFixture {};

TEST_F(PackRebuildTest, AGrownTextureMovesTheLaterOffsetsAndTheTotalInBothByteOrders) {
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian);
        std::vector<Bytes> textures = {PatternBytes(40, 1), PatternBytes(50, 2), PatternBytes(60, 3)};
        ASSERT_TRUE(Load(fixtures::BuildG1t(textures, bigEndian), bigEndian));
        textures[1] = PatternBytes(500, 9);
        ASSERT_TRUE(tree.ReplaceNodeData(tree.frames[1], textures[1]));
        const Bytes saved = SaveAndRead();
        // The saved entry must match a freshly built G1T with the grown texture, so every later
        // offset and the total are moved by the 450 added bytes.
        EXPECT_EQ(saved, fixtures::BuildG1t(textures, bigEndian));
        EXPECT_TRUE(sink.shown.empty());
    }
}

TEST_F(PackRebuildTest, AG1tInsideACompressedRootIsWrittenAsOneEncodedWhole) {
    std::vector<Bytes> textures = {PatternBytes(400, 1), PatternBytes(300, 2)};
    for (const auto& [kind, stored] :
         {std::pair{CompressionKind::Zp1, fixtures::BuildZp1(Chunks(fixtures::BuildG1t(textures)))},
          std::pair{CompressionKind::ChunkedZlib, fixtures::BuildChunkedZlib(Chunks(fixtures::BuildG1t(textures)))}}) {
        ASSERT_TRUE(Load(stored));
        ASSERT_TRUE(tree.ReplaceNodeData(tree.frames[0], PatternBytes(700, 5)));
        const Bytes saved = SaveAndRead();
        // The saved root is sniffed again and must have kept the compression it was loaded with.
        EXPECT_EQ(engine::SniffCompression(saved, saved.size(), order), kind);
        // The whole G1T is encoded as one unit, so decoding it gives the edited container.
        EXPECT_EQ(Decoded(saved, order), fixtures::BuildG1t({PatternBytes(700, 5), textures[1]}));
    }
}

TEST_F(PackRebuildTest, LinkTablesAreRewrittenWhereTheHeaderPutsThem) {
    for (bool bigEndian : {false, true}) {
        for (fixtures::LinkTablePlace place : {fixtures::LinkTablePlace::At16, fixtures::LinkTablePlace::At32}) {
            // Four runs: two byte orders times two table places.
            SCOPED_TRACE(testing::Message() << bigEndian << " " << static_cast<int>(place));
            std::vector<Bytes> members = {Sound(1), PatternBytes(33, 2), Sound(3)};
            ASSERT_TRUE(Load(fixtures::BuildLink(members, place, bigEndian), bigEndian));
            // The first member grows from a 40- to a 90-byte payload, so the table entries after
            // it must move.
            members[0] = Sound(4, 90);
            ASSERT_TRUE(tree.ReplaceNodeData(tree.frames[0], members[0]));
            EXPECT_EQ(SaveAndRead(), fixtures::BuildLink(members, place, bigEndian));
        }
    }
}

TEST_F(PackRebuildTest, LinkMembersAreLaidBackToBackWithoutTheirOldGaps) {
    const std::vector<Bytes> members = {Sound(1), PatternBytes(33, 2), Sound(3)};
    // The final 64 is passed to the builder to leave gaps between the members.
    const Bytes gapped = fixtures::BuildLink(members, fixtures::LinkTablePlace::At32, false, 64);
    ASSERT_TRUE(Load(gapped));
    const Bytes saved = SaveAndRead();
    ASSERT_TRUE(Load(saved));
    EXPECT_EQ(Shape(tree.root), "LINK[SND,raw,SND]");
    // After saving, the header and table take 64 bytes and the members follow back to back with
    // nothing between them.
    EXPECT_EQ(saved.size(), 64u + members[0].size() + members[1].size() + members[2].size());
    EXPECT_EQ(tree.root.children[2].data, members[2]);
}

TEST_F(PackRebuildTest, TablePacksGetNewEntriesAndTheAlignedOneEndsAtItsLastMember) {
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian);
        ASSERT_TRUE(Load(fixtures::BuildAlignedTablePack({PatternBytes(20, 1), PatternBytes(33, 2)}, bigEndian), bigEndian));
        const Bytes saved = SaveAndRead();
        // Member 0 sits at 32 with length 20 and member 1 at 64 with length 33; 64 + 33 = 97, so
        // nothing follows the last member.
        ASSERT_EQ(saved.size(), 97u);
        const engine::ByteReader reader(saved);
        const auto order = bigEndian ? engine::ByteOrder::Big : engine::ByteOrder::Little;
        EXPECT_EQ(reader.U32(4, order), 32u);
        EXPECT_EQ(reader.U32(8, order), 20u);
        EXPECT_EQ(reader.U32(12, order), 64u);
        EXPECT_EQ(reader.U32(16, order), 33u);
        // Bytes 52..63, from the end of member 0 (32 + 20) up to 64, are zero padding.
        EXPECT_EQ(Bytes(saved.begin() + 52, saved.begin() + 64), Bytes(12, 0));
        ASSERT_TRUE(Load(saved, bigEndian));
        EXPECT_EQ(tree.root.kind, PackNodeKind::AlignedTablePack);

        std::vector<Bytes> members = {Sound(1), Sound(2), PatternBytes(7, 3)};
        ASSERT_TRUE(Load(fixtures::BuildTablePack(members, bigEndian), bigEndian));
        // The middle sound's payload shrinks to 3 bytes, and the table entries must follow.
        members[1] = Sound(5, 3);
        ASSERT_TRUE(tree.ReplaceNodeData(tree.frames[1], members[1]));
        EXPECT_EQ(SaveAndRead(), fixtures::BuildTablePack(members, bigEndian));
    }
}

TEST_F(PackRebuildTest, CompressedMembersAreEncodedAgainWithTheirOwnCompression) {
    const Bytes g1t = fixtures::BuildG1t({PatternBytes(300, 1), PatternBytes(200, 2)});
    ASSERT_TRUE(Load(fixtures::BuildLink({fixtures::BuildZp1(Chunks(g1t)), fixtures::BuildChunkedZlib(Chunks(Sound(3))),
                                          fixtures::BuildG1l(Sound(4))})));
    ASSERT_EQ(Shape(tree.root), "LINK[G1T[T,T],SND,G1L[SND]]");
    // frames are 0.0, 0.1, 1 and 2.0, so this replaces the zp1 G1T's second texture and the next
    // call replaces the sound inside the G1L.
    ASSERT_TRUE(tree.ReplaceNodeData(tree.frames[1], PatternBytes(900, 7)));
    ASSERT_TRUE(tree.ReplaceNodeData(tree.frames[3], Sound(8, 300)));
    const Bytes saved = SaveAndRead();

    ASSERT_TRUE(Load(saved));
    EXPECT_EQ(Shape(tree.root), "LINK[G1T[T,T],SND,G1L[SND]]");
    EXPECT_EQ(tree.root.children[0].compression, CompressionKind::Zp1);
    EXPECT_EQ(tree.root.children[1].compression, CompressionKind::ChunkedZlib);
    EXPECT_EQ(tree.root.children[0].children[1].data, PatternBytes(900, 7));
    // The untouched ChunkedZlib sound must come back unchanged.
    EXPECT_EQ(tree.root.children[1].data, Sound(3));
    EXPECT_EQ(tree.root.children[2].children[0].data, Sound(8, 300));
    // The G1L's length is 28 bytes more than the sound it holds.
    EXPECT_EQ(tree.root.children[2].size, 28 + Sound(8, 300).size());
}

TEST_F(PackRebuildTest, ACompressedLeafEmptiedSavesAndReloadsEmpty) {
    ASSERT_TRUE(Load(fixtures::BuildLink({fixtures::BuildZp1(Chunks(PatternBytes(50, 1))), Sound(2)})));
    // Emptying the zp1 member leaves it raw and empty after a save and reload, rather than an
    // encoded empty payload.
    ASSERT_TRUE(tree.ReplaceNodeData(Locator({0}), Bytes{}));
    ASSERT_TRUE(Load(SaveAndRead()));
    EXPECT_EQ(Shape(tree.root), "LINK[raw,SND]");
    EXPECT_TRUE(tree.root.children[0].data.empty());
}

TEST_F(PackRebuildTest, LeafRootsAreWrittenAsTheirBytes) {
    // Each leaf root, the empty one included, is saved as exactly its bytes.
    for (const Bytes& leaf : {Sound(1), fixtures::BuildG1m(30, 2), PatternBytes(3, 3), Bytes{}}) {
        ASSERT_TRUE(Load(leaf));
        EXPECT_EQ(SaveAndRead(), leaf);
    }
    ASSERT_TRUE(Load(Sound(1)));
    // A default locator has depth zero and addresses the root itself.
    ASSERT_TRUE(tree.ReplaceNodeData(PackLocator{}, Sound(4, 10)));
    EXPECT_EQ(SaveAndRead(), Sound(4, 10));
}

TEST_F(PackRebuildTest, SavingReleasesTheMembersDataAndReplacesTheTarget) {
    // The target already holds 5000 unrelated bytes, which the save must replace completely.
    testsupport::WriteFileBytes(savedPath, PatternBytes(5000, 1));
    const Bytes entry = fixtures::BuildLink({fixtures::BuildG1t({PatternBytes(10, 1)}), Sound(2)});
    ASSERT_TRUE(Load(entry));
    EXPECT_EQ(SaveAndRead(), entry);
    // A successful save releases the members' data and leaves no side file behind.
    EXPECT_TRUE(tree.root.children[0].children[0].data.empty());
    EXPECT_TRUE(tree.root.children[1].data.empty());
    EXPECT_FALSE(std::filesystem::exists(platform::SideFileFor(savedPath)));
}

TEST_F(PackRebuildTest, AFailedWriteKeepsTheOldFileAndEveryEdit) {
    const Bytes old = PatternBytes(5000, 1);
    testsupport::WriteFileBytes(savedPath, old);
    ASSERT_TRUE(Load(fixtures::BuildG1t({PatternBytes(100, 1), PatternBytes(100, 2)})));
    ASSERT_TRUE(tree.ReplaceNodeData(tree.frames[0], PatternBytes(300, 3)));

    // A write budget of 150 bytes makes the 300-byte edit's save fail partway through; the budget
    // is cleared before any further writes.
    platform::SetWriteBudgetForTests(150);
    EXPECT_FALSE(testsupport::Shown(tree.SaveToFile(savedPath)));
    platform::SetWriteBudgetForTests(std::nullopt);
    // The old file is intact, the side file is gone and exactly one message was shown.
    EXPECT_EQ(testsupport::ReadFileBytes(savedPath), old);
    EXPECT_FALSE(std::filesystem::exists(platform::SideFileFor(savedPath)));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_NE(sink.shown[0].text.find("数据包写入失败！"), std::string::npos);

    // The edit survived the failed save, so a second save writes it.
    EXPECT_EQ(SaveAndRead(), fixtures::BuildG1t({PatternBytes(300, 3), PatternBytes(100, 2)}));
}

TEST_F(PackRebuildTest, ASaveIntoAMissingFolderFailsCleanly) {
    ASSERT_TRUE(Load(Sound(1)));
    EXPECT_FALSE(testsupport::Shown(tree.SaveToFile(folder / "missing" / "00000001.sbd")));
    EXPECT_EQ(sink.shown.size(), 1u);
    // A failed save does not release the root's data.
    EXPECT_EQ(tree.root.data, Sound(1));
}

TEST_F(PackRebuildTest, RebuildingANodeInPlaceGivesItsStoredForm) {
    const Bytes g1t = fixtures::BuildG1t({PatternBytes(300, 1), PatternBytes(200, 2)});
    ASSERT_TRUE(Load(fixtures::BuildLink({fixtures::BuildZp1(Chunks(g1t)), Sound(2)})));
    engine::PackNode& member = tree.root.children[0];
    // RebuildNode replaces the member's data with its stored form, so size equals the encoded
    // length.
    ASSERT_TRUE(testsupport::Shown(tree.RebuildNode(member)));
    EXPECT_EQ(member.size, member.data.size());
    EXPECT_EQ(Decoded(member.data, order), g1t);
    // The children's data is released once the member holds its encoded bytes.
    EXPECT_TRUE(member.children[0].data.empty());
}

TEST_F(PackRebuildTest, ALinkWhoseFirstMemberBecameEmptyIsWrittenAndReadsBackSafely) {
    ASSERT_TRUE(Load(fixtures::BuildLink({PatternBytes(8, 1), Sound(2)}, fixtures::LinkTablePlace::At16)));
    ASSERT_TRUE(tree.ReplaceNodeData(Locator({0}), Bytes{}));
    const Bytes saved = SaveAndRead();
    ASSERT_TRUE(Load(saved));
    // With the table at 16 the word at 20 is member 0's length; now 0, it reads as a far table.
    EXPECT_EQ(tree.root.kind, PackNodeKind::Raw);
    EXPECT_EQ(tree.root.data, saved);
}

}  // namespace
