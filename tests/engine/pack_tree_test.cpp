/*
 * Tests CPackTree in memory, with no file loaded. The fixture builds a three-level link tree by
 * hand, and each test works on that tree or on a one-leaf tree of its own. They check locator
 * resolution, replacement of leaf data by copy and by move, refusals, a failed allocation, and
 * repeated freeing. Locators are made with Locator, which fills path entries from index 1 and sets
 * depth to the number of entries.
 */
#include "engine/pack_tree.h"

#include <gtest/gtest.h>

#include "tests/engine/shown_failure.h"
#include "tests/fixtures/fixture_bytes.h"
#include "tests/support/recording_message_sink.h"

namespace {

using engine::CPackTree;
using engine::PackLocator;
using engine::PackNode;
using engine::PackNodeKind;
using fixtures::Bytes;
using fixtures::PatternBytes;

// Size 8 matches the data, while storedSize 5 does not, so a replacement test can show that
// storedSize and compression are left alone.
PackNode Leaf(std::uint32_t seed, engine::CompressionKind compression = engine::CompressionKind::None) {
    PackNode node;
    node.data = PatternBytes(8, seed);
    node.size = 8;
    node.storedSize = 5;
    node.compression = compression;
    return node;
}

// The 32-byte header gives the freeing test something to see cleared.
PackNode Container(std::vector<PackNode> children) {
    PackNode node;
    node.kind = PackNodeKind::LinkContainer;
    node.header = PatternBytes(32, 99);
    node.children = std::move(children);
    return node;
}

// Path entry 0 is never written; entries start at index 1. For example, {1, 1, 1} sets path[1..3]
// to 1 and depth to 3.
PackLocator Locator(std::initializer_list<std::uint16_t> entries) {
    PackLocator locator;
    locator.depth = static_cast<std::uint32_t>(entries.size());
    std::size_t k = 1;
    for (std::uint16_t entry : entries) locator.path[k++] = entry;
    return locator;
}

// root: LINK { leaf 1, LINK { leaf 2, LINK { leaf 3, leaf 4 } } }
struct PackTreeTest : ::testing::Test {
    // Built bottom-up: each level's vector is moved into its container before that container joins
    // the level above.
    void SetUp() override {
        std::vector<PackNode> deepest;
        deepest.push_back(Leaf(3));
        // Leaf 4 alone is Zp1, so the replacement test can check that the compression survives new
        // data.
        deepest.push_back(Leaf(4, engine::CompressionKind::Zp1));
        std::vector<PackNode> middle;
        middle.push_back(Leaf(2));
        middle.push_back(Container(std::move(deepest)));
        std::vector<PackNode> top;
        top.push_back(Leaf(1));
        top.push_back(Container(std::move(middle)));
        tree.root = Container(std::move(top));
    }
    CPackTree tree;
};

TEST_F(PackTreeTest, LocatorsResolveThroughTheirPathEntries) {
    // A value-initialised locator names the root itself.
    EXPECT_EQ(tree.Resolve(PackLocator{}), &tree.root);
    EXPECT_EQ(tree.Resolve(Locator({0})), &tree.root.children[0]);
    EXPECT_EQ(tree.Resolve(Locator({1})), &tree.root.children[1]);
    EXPECT_EQ(tree.Resolve(Locator({1, 1, 1})), &tree.root.children[1].children[1].children[1]);
    // Given the node reached by entry 1 and level 1, FindChildByPath follows the remaining entries
    // 1 and 0 from that node.
    EXPECT_EQ(CPackTree::FindChildByPath(Locator({1, 1, 0}), tree.root.children[1], 1),
              &tree.root.children[1].children[1].children[0]);
}

TEST_F(PackTreeTest, LocatorsThatDoNotFitTheTreeResolveToNothing) {
    // Index 2 is past the root's two children, and index 5 is past the middle container's two
    // children.
    EXPECT_EQ(tree.Resolve(Locator({2})), nullptr);
    EXPECT_EQ(tree.Resolve(Locator({1, 5})), nullptr);
    EXPECT_EQ(tree.Resolve(Locator({0, 0})), nullptr);  // below a leaf
    EXPECT_EQ(tree.Resolve(Locator({1, 1, 1, 0})), nullptr);
    PackLocator tooDeep = Locator({1, 1, 1});
    // Depth 16 goes beyond the tree's three levels, so this locator resolves to nothing even
    // though its first three entries lead to leaf 4.
    tooDeep.depth = 16;
    EXPECT_EQ(tree.Resolve(tooDeep), nullptr);
}

TEST_F(PackTreeTest, ReplacingDataCopiesTheBytesAndMarksNodeAndPack) {
    const Bytes longer = PatternBytes(300, 7);
    // 300 bytes replace 8, so the node must grow.
    ASSERT_TRUE(tree.ReplaceNodeData(Locator({1, 1, 1}), longer));
    const PackNode& node = tree.root.children[1].children[1].children[1];
    EXPECT_EQ(node.data, longer);
    EXPECT_EQ(node.size, 300u);
    // Only the data and size change; storedSize and compression stay as Leaf and SetUp left them.
    EXPECT_EQ(node.storedSize, 5u);
    EXPECT_EQ(node.compression, engine::CompressionKind::Zp1);
    EXPECT_TRUE(node.modified);
    // The replaced node and the root are marked, but the container in between is not.
    EXPECT_TRUE(tree.root.modified);
    EXPECT_FALSE(tree.root.children[1].modified);
    EXPECT_EQ(tree.root.children[1].children[1].children[0].data, PatternBytes(8, 3));

    // An empty buffer is accepted for a leaf and sets its size to 0.
    ASSERT_TRUE(tree.ReplaceNodeData(Locator({0}), Bytes{}));
    EXPECT_EQ(tree.root.children[0].size, 0u);
    EXPECT_TRUE(tree.root.children[0].data.empty());
}

TEST_F(PackTreeTest, ReplacingTheDataOfTheRootLeaf) {
    CPackTree leafTree;
    leafTree.root = Leaf(1);
    ASSERT_TRUE(leafTree.ReplaceNodeData(PackLocator{}, PatternBytes(3, 2)));
    EXPECT_EQ(leafTree.root.data, PatternBytes(3, 2));
    EXPECT_TRUE(leafTree.root.modified);
}

TEST_F(PackTreeTest, ReplacingIsRefusedForContainersAndLocatorsThatDoNotFit) {
    // Locator {1} names a container and {7} names no child; both are refused without recording a
    // failure.
    for (const PackLocator& refused : {Locator({1}), Locator({7})}) {
        const engine::Outcome replaced = tree.ReplaceNodeData(refused, PatternBytes(4, 1));
        EXPECT_FALSE(replaced);
        EXPECT_TRUE(replaced.failures.empty()) << "a refusal is no failure to show";
    }
    EXPECT_FALSE(tree.root.modified);
    EXPECT_EQ(tree.root.children[1].children.size(), 2u);
}

// A large new texture is handed over, not copied: the node holds the caller's very buffer, and a
// refusal leaves the buffer with the caller.
TEST_F(PackTreeTest, ReplacingByMoveTakesTheBufferItselfOrLeavesItWithTheCaller) {
    // The address is kept so the test can prove that the node ends up holding this same
    // allocation.
    Bytes bytes = PatternBytes(64, 9);
    const std::uint8_t* buffer = bytes.data();
    EXPECT_FALSE(tree.ReplaceNodeDataByMove(Locator({1}), std::move(bytes)));
    // The refused move left the buffer intact, so the same bytes can be moved again below.
    EXPECT_EQ(bytes, PatternBytes(64, 9));
    EXPECT_FALSE(tree.root.modified);

    ASSERT_TRUE(tree.ReplaceNodeDataByMove(Locator({1, 1, 1}), std::move(bytes)));
    const engine::PackNode& node = tree.root.children[1].children[1].children[1];
    EXPECT_EQ(node.data.data(), buffer);
    EXPECT_EQ(node.size, 64u);
    EXPECT_TRUE(node.modified);
    EXPECT_TRUE(tree.root.modified);
}

TEST_F(PackTreeTest, AReplacementThatCannotBeHadLeavesTheNodeAndTheFlagsAsTheyWere) {
    testsupport::RecordingMessageSink sink;
    // The limit is one byte below the 101 asked for, so the copy cannot be allocated.
    engine::SetAllocationLimitForTests(100);
    EXPECT_FALSE(testsupport::Shown(tree.ReplaceNodeData(Locator({0}), PatternBytes(101, 7))));
    // The limit is cleared at once, so the comparisons below allocate normally.
    engine::SetAllocationLimitForTests(std::nullopt);
    EXPECT_EQ(tree.root.children[0].data, PatternBytes(8, 1));
    EXPECT_FALSE(tree.root.children[0].modified);
    EXPECT_FALSE(tree.root.modified);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, engine::AllocFailureText(101));
}

TEST_F(PackTreeTest, FreeingAContainerReleasesTheWholeSubtreeAndCanBeRepeated) {
    // The compression is set so the test can see that FreeNode keeps it.
    tree.root.compression = engine::CompressionKind::ChunkedZlib;
    CPackTree::FreeNode(tree.root);
    EXPECT_EQ(tree.root.kind, PackNodeKind::Raw);
    EXPECT_TRUE(tree.root.children.empty());
    EXPECT_TRUE(tree.root.header.empty());
    EXPECT_EQ(tree.root.size, 0u);
    // The compression is not part of what a node owns.
    EXPECT_EQ(tree.root.compression, engine::CompressionKind::ChunkedZlib);
    // Freeing a node that is already empty must not fail.
    CPackTree::FreeNode(tree.root);
    EXPECT_TRUE(tree.root.children.empty());
}

}  // namespace
