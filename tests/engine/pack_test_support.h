#pragma once
// Helpers for the pack tree tests: a scratch file to load entries from, and compact
// descriptions of a loaded tree to compare against.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/pack_tree.h"
#include "tests/engine/shown_failure.h"
#include "tests/fixtures/fixture_bytes.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"

namespace packtest {

// The tree's shape: "G1T[T,T]", "LINK[raw,SND]", "TBL[...]", "ATBL[...]", "G1L[SND]", "G1M".
inline std::string Shape(const engine::PackNode& node) {
    using engine::PackNodeKind;
    std::string name;
    switch (node.kind) {
        case PackNodeKind::Raw: name = "raw"; break;
        case PackNodeKind::Texture: name = "T"; break;
        case PackNodeKind::Sound: name = "SND"; break;
        case PackNodeKind::G1tContainer: name = "G1T"; break;
        case PackNodeKind::LinkContainer: name = "LINK"; break;
        case PackNodeKind::TablePack: name = "TBL"; break;
        case PackNodeKind::G1lContainer: name = "G1L"; break;
        case PackNodeKind::AlignedTablePack: name = "ATBL"; break;
        case PackNodeKind::G1mModel: name = "G1M"; break;
    }
    if (node.children.empty()) return name;
    name += "[";
    for (std::size_t i = 0; i < node.children.size(); ++i) name += (i ? "," : "") + Shape(node.children[i]);
    return name + "]";
}

// Each locator as its path entries 1..depth, e.g. "0.2.1"; the root is "".
inline std::vector<std::string> Paths(const std::vector<engine::PackLocator>& locators) {
    std::vector<std::string> out;
    for (const engine::PackLocator& locator : locators) {
        std::string text;
        for (std::uint32_t k = 1; k <= locator.depth; ++k) text += (k > 1 ? "." : "") + std::to_string(locator.path[k]);
        out.push_back(text);
    }
    return out;
}

// Loads entries from a scratch file into a fresh tree, in the byte order asked for.
struct PackFixture : ::testing::Test {
    // Writes `entry` between some unrelated bytes and loads it from its offset.
    bool Load(const fixtures::Bytes& entry, bool bigEndian = false) {
        order = bigEndian ? engine::ByteOrder::Big : engine::ByteOrder::Little;
        fixtures::Bytes file = fixtures::PatternBytes(kLeading, 77);
        fixtures::AppendBytes(file, entry);
        fixtures::AppendBytes(file, fixtures::PatternBytes(19, 78));
        testsupport::WriteFileBytes(path, file);
        return static_cast<bool>(testsupport::Shown(
            tree.LoadRoot(path, kLeading, static_cast<std::uint32_t>(entry.size()), order)));
    }

    // Saves the tree and loads the written file whole.
    fixtures::Bytes SaveAndRead() {
        EXPECT_TRUE(testsupport::Shown(tree.SaveToFile(savedPath)));
        return testsupport::ReadFileBytes(savedPath);
    }

    static constexpr std::uint64_t kLeading = 37;
    testsupport::ScratchFolder folder;
    testsupport::RecordingMessageSink sink;
    std::filesystem::path path = folder / "LINKDATA.BIN";
    std::filesystem::path savedPath = folder / "00000001.sbd";
    engine::CPackTree tree;
    engine::ByteOrder order = engine::ByteOrder::Little;  // of the entry loaded last
};

}  // namespace packtest
