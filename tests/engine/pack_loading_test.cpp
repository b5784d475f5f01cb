/*
 * Loads pack entries into a CPackTree through PackFixture and checks the tree that comes out. It
 * covers node kinds, compression, header and size bookkeeping, and the frames, sounds and models
 * lists. Those lists hold locator paths in walk order, and Resolve turns a locator back into a
 * node. Builders from the fixtures produce G1T, LINK, table, G1L, G1M, ZSND, zp1 and ChunkedZlib
 * entries in either byte order. Other tests check the bounds on nesting depth and member count,
 * recovery from damaged or short input, and how large members share or reuse the memory they were
 * read into.
 */
#include <gtest/gtest.h>

#include "tests/engine/pack_test_support.h"
#include "tests/fixtures/codec_containers.h"
#include "tests/fixtures/pack_builders.h"

namespace {

using engine::CompressionKind;
using engine::PackNodeKind;
using fixtures::Bytes;
using fixtures::PatternBytes;
using packtest::Paths;
using packtest::Shape;
using Strings = std::vector<std::string>;

struct PackLoadingTest : packtest::PackFixture {};

// Texture payloads are plain patterns; equal size and seed give equal bytes, which every later
// comparison relies on.
Bytes Texture(std::size_t size, std::uint32_t seed) { return PatternBytes(size, seed); }
// A ZSND-wrapped 40-byte pattern, so equal seeds give equal sounds.
Bytes Sound(std::uint32_t seed) { return fixtures::BuildZsnd(PatternBytes(40, seed)); }

// A zp1 or ChunkedZlib description of `plain` in chunks of `chunkSize` (the format's own when 0).
fixtures::ChunkedContainerSpec Chunks(const Bytes& plain, bool bigEndian = false, std::uint32_t chunkSize = 0) {
    fixtures::ChunkedContainerSpec spec;
    // With chunkSize 0 the plain bytes are cut every 0x40000 and spec.chunkSize keeps the
    // builder's default; otherwise both use the given size.
    spec.chunks = fixtures::CompressedChunks(plain, chunkSize != 0 ? chunkSize : 0x40000);
    spec.bigEndian = bigEndian;
    if (chunkSize != 0) spec.chunkSize = chunkSize;
    return spec;
}

// An empty entry loads successfully as raw, uncompressed and with nothing listed, and shows no
// message.
TEST_F(PackLoadingTest, AnEmptyEntryIsARawLeafWithoutFrames) {
    ASSERT_TRUE(Load(Bytes{}));
    EXPECT_EQ(tree.root.kind, PackNodeKind::Raw);
    EXPECT_TRUE(tree.root.data.empty());
    EXPECT_EQ(tree.root.compression, CompressionKind::None);
    EXPECT_TRUE(tree.frames.empty() && tree.sounds.empty() && tree.models.empty());
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(PackLoadingTest, ALeafRootIsListedAtDepthZero) {
    ASSERT_TRUE(Load(Sound(1)));
    EXPECT_EQ(tree.root.kind, PackNodeKind::Sound);
    // A locator of depth zero prints as the empty path, so a sound root appears in both frames and
    // sounds.
    EXPECT_EQ(Paths(tree.frames), Strings{""});
    EXPECT_EQ(Paths(tree.sounds), Strings{""});
    EXPECT_EQ(tree.root.data, Sound(1));
    EXPECT_EQ(tree.root.storedSize, Sound(1).size());

    // A model root goes to models only, not to frames.
    ASSERT_TRUE(Load(fixtures::BuildG1m(50, 2)));
    EXPECT_EQ(tree.root.kind, PackNodeKind::G1mModel);
    EXPECT_TRUE(tree.frames.empty() && tree.sounds.empty());
    EXPECT_EQ(Paths(tree.models), Strings{""});
}

TEST_F(PackLoadingTest, AG1tRootSplitsIntoItsTexturesInBothByteOrders) {
    const std::vector<Bytes> textures = {Texture(100, 1), Texture(3, 2), Texture(64, 3)};
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian);
        const Bytes entry = fixtures::BuildG1t(textures, bigEndian);
        ASSERT_TRUE(Load(entry, bigEndian));
        EXPECT_EQ(Shape(tree.root), "G1T[T,T,T]");
        EXPECT_EQ(Paths(tree.frames), (Strings{"0", "1", "2"}));
        // The three textures hold 100 + 3 + 64 = 167 bytes and sit at the end of the entry, so
        // everything before them is the header kept on the root.
        const std::size_t headerLength = entry.size() - 167;
        EXPECT_EQ(tree.root.header, Bytes(entry.begin(), entry.begin() + headerLength));
        EXPECT_TRUE(tree.root.data.empty());
        // Once split, a container root keeps no data and has stored size 0, while size still
        // reports the full entry length.
        EXPECT_EQ(tree.root.storedSize, 0u);
        EXPECT_EQ(tree.root.size, entry.size());
        for (std::size_t i = 0; i < textures.size(); ++i) {
            EXPECT_EQ(tree.root.children[i].data, textures[i]);
            EXPECT_EQ(tree.root.children[i].depth, 1u);
        }
    }
}

TEST_F(PackLoadingTest, NestedContainersAreListedInWalkOrder) {
    const Bytes first = fixtures::BuildG1t({Texture(10, 1), Texture(11, 2), Texture(12, 3)});
    const Bytes second = fixtures::BuildG1t({Texture(13, 4), Texture(14, 5)});
    ASSERT_TRUE(Load(fixtures::BuildLink({first, PatternBytes(30, 9), second})));
    EXPECT_EQ(Shape(tree.root), "LINK[G1T[T,T,T],raw,G1T[T,T]]");
    // Paths are member indices joined by dots; the raw member at index 1 has no children and so
    // contributes no frame.
    EXPECT_EQ(Paths(tree.frames), (Strings{"0.0", "0.1", "0.2", "2.0", "2.1"}));
    const engine::PackNode& texture = tree.root.children[2].children[1];
    EXPECT_EQ(texture.depth, 2u);
    EXPECT_EQ(texture.data, Texture(14, 5));
    // frames[4] is path 2.1, and Resolve must return the very node in the tree, not a copy.
    EXPECT_EQ(tree.Resolve(tree.frames[4]), &texture);
    EXPECT_EQ(tree.root.children[0].size, first.size());  // a nested container keeps its length
}

TEST_F(PackLoadingTest, SoundsAndModelsInsideContainersInBothByteOrders) {
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian);
        const Bytes g1l = fixtures::BuildG1l(Sound(3), bigEndian);
        const Bytes table = fixtures::BuildTablePack({Sound(4), fixtures::BuildG1m(20, 5, bigEndian)}, bigEndian);
        const Bytes aligned = fixtures::BuildAlignedTablePack({g1l, Texture(7, 6), Sound(7)}, bigEndian);
        // Sounds nest at different depths: in a table, in a G1L inside an aligned table, directly
        // in an aligned table, and in a top-level G1L.
        ASSERT_TRUE(Load(fixtures::BuildLink({table, aligned, g1l}, fixtures::LinkTablePlace::At16, bigEndian), bigEndian));
        EXPECT_EQ(Shape(tree.root), "LINK[TBL[SND,G1M],ATBL[G1L[SND],raw,SND],G1L[SND]]");
        EXPECT_EQ(Paths(tree.frames), (Strings{"0.0", "1.0.0", "1.2", "2.0"}));
        // Every sound is also a frame, and here no textures exist, so the two lists match.
        EXPECT_EQ(Paths(tree.sounds), Paths(tree.frames));
        EXPECT_EQ(Paths(tree.models), Strings{"0.1"});
        EXPECT_EQ(tree.root.children[2].children[0].data, Sound(3));
    }
}

TEST_F(PackLoadingTest, ShortMembersStayRawAndG1tMembersAreNeverExamined) {
    // The three bytes are too short to be recognised and stay raw. The G1T's members are always
    // textures, even when their bytes are a sound or a model, so nothing is added to models.
    ASSERT_TRUE(Load(fixtures::BuildLink({Bytes{'Z', 'S', 'N'}, fixtures::BuildG1t({Sound(1), fixtures::BuildG1m(8, 1)})})));
    EXPECT_EQ(Shape(tree.root), "LINK[raw,G1T[T,T]]");
    EXPECT_EQ(Paths(tree.frames), (Strings{"1.0", "1.1"}));
    EXPECT_TRUE(tree.models.empty());
}

TEST_F(PackLoadingTest, CompressedMembersAreDecodedAndKeepTheirCompression) {
    const Bytes g1t = fixtures::BuildG1t({Texture(500, 1), Texture(600, 2)});
    const Bytes zp1 = fixtures::BuildZp1(Chunks(g1t));
    const Bytes chunked = fixtures::BuildChunkedZlib(Chunks(Sound(5)));
    ASSERT_TRUE(Load(fixtures::BuildLink({zp1, chunked})));
    EXPECT_EQ(Shape(tree.root), "LINK[G1T[T,T],SND]");
    EXPECT_EQ(tree.root.children[0].compression, CompressionKind::Zp1);
    EXPECT_EQ(tree.root.children[1].compression, CompressionKind::ChunkedZlib);
    EXPECT_EQ(tree.root.children[1].data, Sound(5));
    // storedSize holds the compressed length while data holds the decoded bytes.
    EXPECT_EQ(tree.root.children[1].storedSize, chunked.size());
    EXPECT_EQ(tree.root.children[0].children[1].data, Texture(600, 2));
}

TEST_F(PackLoadingTest, CompressedRootsGiveTheSameTreeAsTheirContent) {
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian);
        const Bytes content = fixtures::BuildLink(
            {fixtures::BuildG1t({Texture(300, 1)}, bigEndian), Sound(2), fixtures::BuildG1m(9, 3, bigEndian)},
            fixtures::LinkTablePlace::At32, bigEndian);
        // A chunk size of 100 makes the content span several chunks in both formats.
        const std::pair<CompressionKind, Bytes> roots[] = {
            {CompressionKind::Zp1, fixtures::BuildZp1(Chunks(content, bigEndian, 100))},
            {CompressionKind::ChunkedZlib, fixtures::BuildChunkedZlib(Chunks(content, bigEndian, 100))},
        };
        for (const auto& [kind, stored] : roots) {
            ASSERT_TRUE(Load(stored, bigEndian));
            EXPECT_EQ(tree.root.compression, kind);
            EXPECT_EQ(Shape(tree.root), "LINK[G1T[T],SND,G1M]");
            EXPECT_EQ(Paths(tree.frames), (Strings{"0.0", "1"}));
            // A compressed root reports its stored length as size, not the decoded one.
            EXPECT_EQ(tree.root.size, stored.size());
        }
    }
}

TEST_F(PackLoadingTest, ADamagedCompressedRootStaysAsStored) {
    Bytes zp1 = fixtures::BuildZp1(Chunks(fixtures::BuildG1t({Texture(300, 1)}), false, 100));
    // The cut makes decoding fail. The load still succeeds, but the root keeps the stored bytes as
    // a raw leaf and a message is shown.
    zp1.resize(engine::kZp1HeaderSize + 50);  // cut inside the first record
    ASSERT_TRUE(Load(zp1));
    EXPECT_EQ(tree.root.kind, PackNodeKind::Raw);
    EXPECT_EQ(tree.root.compression, CompressionKind::None);
    EXPECT_EQ(tree.root.data, zp1);
    EXPECT_FALSE(sink.shown.empty());
}

TEST_F(PackLoadingTest, AFileShorterThanTheEntryLeavesAnEmptyPackAfterOneMessage) {
    const Bytes entry = fixtures::BuildG1t({Texture(30, 1)});
    ASSERT_TRUE(Load(entry));
    testsupport::WriteFileBytes(path, Bytes(entry.begin(), entry.end() - 1));
    // The file is one byte short, so LoadRoot fails; the missing file also fails, and each failure
    // shows one message.
    EXPECT_FALSE(testsupport::Shown(tree.LoadRoot(path, 0, static_cast<std::uint32_t>(entry.size()), order)));
    EXPECT_FALSE(testsupport::Shown(tree.LoadRoot(folder / "missing.bin", 0, 10, order)));
    EXPECT_EQ(sink.shown.size(), 2u);
    // After a failed load the tree is reset to an empty raw root rather than keeping the previous
    // pack.
    EXPECT_EQ(tree.root.kind, PackNodeKind::Raw);
    EXPECT_TRUE(tree.root.data.empty() && tree.root.children.empty());
    EXPECT_EQ(tree.root.size, 0u);
    EXPECT_TRUE(tree.frames.empty());
}

// The texture bytes of the tree's frames, in walk order.
std::vector<Bytes> FrameBytes(engine::CPackTree& tree) {
    std::vector<Bytes> bytes;
    for (const engine::PackLocator& frame : tree.frames) {
        const engine::PackNode* node = tree.Resolve(frame);
        bytes.emplace_back(node->data.begin(), node->data.begin() + node->size);
    }
    return bytes;
}

// A member of at least half its container takes the container's buffer instead of a copy; the
// header and the other members are copied out first. Whichever way a member got its bytes, it
// holds them alone: a load, a replaced texture and a save read the same bytes.
TEST_F(PackLoadingTest, AMemberTakingItsContainersBufferHoldsExactlyItsOwnBytes) {
    const Bytes large = Texture(900, 1);
    const Bytes small = Texture(40, 2);
    const struct {
        const char* name;
        Bytes entry;
        std::vector<Bytes> frames;
    } cases[] = {
        {"the large texture first", fixtures::BuildG1t({large, small}), {large, small}},
        {"the large texture last", fixtures::BuildG1t({small, small, large}), {small, small, large}},
        {"a texture container inside a link",
         fixtures::BuildLink({PatternBytes(20, 3), fixtures::BuildG1t({large})}),
         {large}},
        {"a compressed root",
         fixtures::BuildZp1(Chunks(fixtures::BuildG1t({small, large}), false, 100)),
         {small, large}},
        {"no member of half the bytes", fixtures::BuildG1t({small, small, small}), {small, small, small}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_TRUE(Load(test.entry));
        EXPECT_EQ(FrameBytes(tree), test.frames);
        for (const engine::PackLocator& frame : tree.frames)
            EXPECT_EQ(tree.Resolve(frame)->data.size(), tree.Resolve(frame)->size);

        ASSERT_TRUE(Load(SaveAndRead()));
        EXPECT_EQ(FrameBytes(tree), test.frames);

        std::vector<Bytes> replaced = test.frames;
        // The replacement is larger than any member, so a member that took a shared buffer must
        // get new memory for it.
        replaced.back() = Texture(1200, 9);
        ASSERT_TRUE(tree.ReplaceNodeData(tree.frames.back(), replaced.back()));
        EXPECT_EQ(FrameBytes(tree), replaced);
        ASSERT_TRUE(Load(SaveAndRead()));
        EXPECT_EQ(FrameBytes(tree), replaced);
    }
    EXPECT_TRUE(sink.shown.empty());
}

// Going from one large pack to the next reads the stored entry into the memory of the last pack's
// largest member, whatever that memory held before, and a pack far smaller gets memory of its own.
TEST_F(PackLoadingTest, TheNextPackIsReadIntoTheMemoryOfTheLastOnesLargestMember) {
    // The 1000-byte texture is this pack's largest member; kept records where its bytes live for
    // the cases below.
    ASSERT_TRUE(Load(fixtures::BuildG1t({Texture(1000, 1)})));
    const std::uint8_t* kept = tree.Resolve(tree.frames[0])->data.data();
    const struct {
        const char* name;
        Bytes entry;
        std::vector<Bytes> frames;
        bool readIntoKeptMemory;
    } cases[] = {
        {"a smaller texture", fixtures::BuildG1t({Texture(700, 2)}), {Texture(700, 2)}, true},
        {"the first size again", fixtures::BuildG1t({Texture(1000, 3)}), {Texture(1000, 3)}, true},
        {"a sound as the root", Sound(4), {Sound(4)}, false},
        {"a texture beside a sound",
         fixtures::BuildLink({Sound(5), fixtures::BuildG1t({Texture(990, 6)})}),
         {Sound(5), Texture(990, 6)},
         false},
        {"a larger texture", fixtures::BuildG1t({Texture(5000, 7)}), {Texture(5000, 7)}, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_TRUE(Load(test.entry));
        EXPECT_EQ(FrameBytes(tree), test.frames);
        if (test.readIntoKeptMemory) {
            // Only the cases marked true check the pointer; the others check the bytes alone.
            EXPECT_EQ(tree.Resolve(tree.frames.back())->data.data(), kept);
        }
    }
    EXPECT_TRUE(sink.shown.empty());
}

// LINK { LINK { ... LINK { texture container } } } with the innermost container at `depth`.
Bytes NestedLinks(std::uint32_t depth) {
    // The G1T sits inside depth LINK layers, so it ends up at that depth and its texture one level
    // deeper.
    Bytes inner = fixtures::BuildG1t({Texture(5, 1)});
    // Each pass wraps the previous entry as the only member of a new LINK.
    for (std::uint32_t level = 0; level < depth; ++level) inner = fixtures::BuildLink({inner});
    return inner;
}

TEST_F(PackLoadingTest, ContainersAreSplitDownToDepthFifteenOnly) {
    ASSERT_TRUE(Load(NestedLinks(14)));
    // Fourteen links put the G1T at depth 14 and its texture at depth 15, which is still listed:
    // the path has fifteen zeros.
    EXPECT_EQ(Paths(tree.frames), Strings{std::string("0.0.0.0.0.0.0.0.0.0.0.0.0.0.0")});

    const Bytes deeper = NestedLinks(15);
    ASSERT_TRUE(Load(deeper));
    EXPECT_TRUE(tree.frames.empty());
    const engine::PackNode* node = &tree.root;
    while (!node->children.empty()) node = &node->children[0];
    // With fifteen links the G1T itself is at depth 15; it is not split and stays a raw leaf
    // holding its whole entry.
    EXPECT_EQ(node->depth, 15u);
    EXPECT_EQ(node->kind, PackNodeKind::Raw);
    EXPECT_EQ(node->data, fixtures::BuildG1t({Texture(5, 1)}));
}

TEST_F(PackLoadingTest, AtMost65536MembersAreSplit) {
    // 65536 empty textures is the most that can be split; their indices 0..65535 fill the 16-bit
    // path entries.
    ASSERT_TRUE(Load(fixtures::BuildG1t(std::vector<Bytes>(65536, Bytes{}))));
    EXPECT_EQ(tree.frames.size(), 65536u);
    // path[1] holds the first-level index, and the last texture is at index 65535.
    EXPECT_EQ(tree.frames.back().path[1], 65535u);

    const Bytes tooMany = fixtures::BuildG1t(std::vector<Bytes>(65537, Bytes{}));
    // One member more and the whole G1T stays a raw leaf with its bytes unchanged and no frames.
    ASSERT_TRUE(Load(tooMany));
    EXPECT_EQ(tree.root.kind, PackNodeKind::Raw);
    EXPECT_EQ(tree.root.data, tooMany);
    EXPECT_TRUE(tree.frames.empty());
}

}  // namespace
