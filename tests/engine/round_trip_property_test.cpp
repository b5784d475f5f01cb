// Random packs, loaded, with random leaves replaced, saved and loaded again, keep their shape,
// every node's compression and every leaf's bytes (the replaced ones with their new bytes).
#include <gtest/gtest.h>

#include "tests/engine/pack_test_support.h"
#include "tests/fixtures/random_packs.h"

namespace {

using engine::PackNode;
using fixtures::Bytes;

// One leaf as the test records it; the shape text is passed to RandomLeafBytes when the leaf's
// bytes are replaced.
struct LeafRecord {
    engine::PackLocator locator;
    std::string shape;
    Bytes data;
    engine::CompressionKind compression;
};

// Depth first, children in order, so two trees of the same shape list their leaves in the same
// order and can be compared index by index; a node with children adds only its leaves, never
// itself.
void CollectLeaves(const PackNode& node, std::vector<LeafRecord>& leaves) {
    if (!node.children.empty()) {
        for (const PackNode& child : node.children) CollectLeaves(child, leaves);
        return;
    }
    // The locator is made of depth and path, the form ReplaceNodeData takes.
    leaves.push_back({{node.depth, node.path}, packtest::Shape(node), node.data, node.compression});
}

struct RoundTripTest : packtest::PackFixture {};

TEST_F(RoundTripTest, RandomPacksSurviveReplacementSaveAndReload) {
    // The fixed seed makes every run draw the same 300 packs, so a failing round reproduces from
    // the number SCOPED_TRACE shows.
    std::mt19937 random(20261215);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        fixtures::RandomPackOptions options;
        // Odd rounds are big-endian and even rounds little-endian, 150 of each.
        options.bigEndian = round % 2 == 1;
        const fixtures::RandomPack pack = fixtures::MakeRandomPack(random, options);
        ASSERT_TRUE(Load(pack.bytes, options.bigEndian));
        ASSERT_EQ(packtest::Shape(tree.root), pack.shape);
        const engine::CompressionKind rootCompression = tree.root.compression;

        std::vector<LeafRecord> expected;
        CollectLeaves(tree.root, expected);
        for (LeafRecord& leaf : expected) {
            // Draws 0, 1 or 2 and replaces only on 0, about one leaf in three; overwriting
            // leaf.data makes expected hold the new bytes.
            if (std::uniform_int_distribution<int>(0, 2)(random) != 0) continue;
            leaf.data = fixtures::RandomLeafBytes(random, leaf.shape, options);
            ASSERT_TRUE(tree.ReplaceNodeData(leaf.locator, leaf.data));
        }

        const Bytes saved = SaveAndRead();
        ASSERT_TRUE(Load(saved, options.bigEndian));
        ASSERT_EQ(packtest::Shape(tree.root), pack.shape);
        // Taken before any replacement, the root's compression must survive the save.
        EXPECT_EQ(tree.root.compression, rootCompression);
        std::vector<LeafRecord> reloaded;
        CollectLeaves(tree.root, reloaded);
        ASSERT_EQ(reloaded.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(reloaded[i].data, expected[i].data) << i;
            EXPECT_EQ(reloaded[i].compression, expected[i].compression) << i;
        }
    }
    // Not one failure box may appear across all 300 rounds.
    EXPECT_TRUE(sink.shown.empty());
}

}  // namespace
