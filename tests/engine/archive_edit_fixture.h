#pragma once
// Random archives of random packs, edited the way the workbench edits them: every pack read
// through the loaded index (or its temporary pack when it has one), leaves replaced, the pack
// saved into its temporary pack, then the archive rebuilt from the temporary packs.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/archive_rebuild.h"
#include "engine/temp_packs.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "platform/path_text.h"
#include "tests/engine/pack_test_support.h"
#include "tests/engine/shown_failure.h"
#include "tests/fixtures/archive_builder.h"
#include "tests/fixtures/archive_reader.h"
#include "tests/fixtures/random_packs.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"

namespace archiveedit {

using fixtures::Bytes;

// What a loaded pack holds: its shape, every node's compression and every leaf's bytes, all in
// walk order.
struct PackContent {
    std::string shape;
    std::vector<engine::CompressionKind> compressions;
    std::vector<Bytes> leaves;
    bool operator==(const PackContent&) const = default;
};

inline void PrintTo(const PackContent& content, std::ostream* out) {
    *out << content.shape << " leaves of";
    for (const Bytes& leaf : content.leaves) *out << ' ' << leaf.size();
    *out << " bytes";
}

struct LeafEdit {
    std::size_t leaf = 0;  // in walk order
    engine::PackLocator locator;
    Bytes bytes;
};
struct PackEdit {
    std::uint32_t pack = 0;  // counted from 1
    std::vector<LeafEdit> leaves;
};

inline void Describe(const engine::PackNode& node, PackContent& content,
                     std::vector<engine::PackLocator>* locators) {
    content.compressions.push_back(node.compression);
    if (engine::IsSplitContainer(node.kind)) {
        for (const engine::PackNode& child : node.children) Describe(child, content, locators);
        return;
    }
    content.leaves.emplace_back(node.data.begin(),
                                node.data.begin() + std::min<std::size_t>(node.size, node.data.size()));
    if (locators) locators->push_back({node.depth, node.path});
}

inline PackContent ContentOf(const engine::PackNode& root,
                             std::vector<engine::PackLocator>* locators = nullptr) {
    PackContent content;
    content.shape = packtest::Shape(root);
    Describe(root, content, locators);
    return content;
}

inline PackContent Edited(PackContent content, const PackEdit& edit) {
    for (const LeafEdit& leaf : edit.leaves) content.leaves.at(leaf.leaf) = leaf.bytes;
    return content;
}

// Packs of random shapes laid out in a shuffled order; some entries share the bytes at offset 0
// and so begin parts of their own; some are empty.
struct RandomArchive {
    fixtures::ArchiveSpec spec;
    std::vector<std::string> shapes;
};

inline RandomArchive MakeRandomArchive(std::mt19937& random, bool bigEndian) {
    RandomArchive archive;
    archive.spec.bigEndian = bigEndian;
    archive.spec.trailing = fixtures::PatternBytes(random() % 20, random());
    const std::size_t count = 3 + random() % 6;
    fixtures::RandomPackOptions options;
    options.bigEndian = bigEndian;
    archive.spec.entries.resize(count);
    archive.shapes.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        fixtures::ArchiveEntrySpec& entry = archive.spec.entries[i];
        entry.preserved = random();
        // Pack 1 of a big-endian archive is never empty: its decoded size tells the byte order.
        if (i > 0 && random() % 8 == 0) {
            entry.offset = 0;
            entry.decodedSize = 0;
            archive.shapes[i] = "raw";
            continue;
        }
        fixtures::RandomPack pack = fixtures::MakeRandomPack(random, options);
        entry.stored = std::move(pack.bytes);
        archive.shapes[i] = std::move(pack.shape);
    }
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    std::uint64_t next = 0;
    std::size_t first = count;
    for (std::size_t i : order) {
        fixtures::ArchiveEntrySpec& entry = archive.spec.entries[i];
        if (entry.stored.empty()) continue;
        if (first == count) first = i;
        entry.offset = next;
        next = (next + entry.stored.size() + 31) / 32 * 32;
    }
    for (std::size_t i = 1; i < count; ++i) {
        if (i == first || archive.spec.entries[i].stored.empty() || random() % 5 != 0) continue;
        archive.spec.entries[i].stored = archive.spec.entries[first].stored;
        archive.spec.entries[i].offset = 0;
        archive.shapes[i] = archive.shapes[first];
    }
    return archive;
}

inline std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct ArchiveEditFixture : ::testing::Test {
    ~ArchiveEditFixture() override { platform::SetWriteBudgetForTests(std::nullopt); }

    std::string IndexPath() const { return platform::Utf8FromPath(archive.indexPath); }
    std::filesystem::path TempPack(std::uint32_t pack) const {
        return engine::TempPackPath(folder, pack - 1);
    }
    std::uint32_t PackCount() const { return archiveIndex.PackCount(); }

    // Writes the archive, loads its index, claims the temporary pack folder and takes every
    // pack's content as first loaded as what it holds.
    void Build(const RandomArchive& random) {
        bigEndian = random.spec.bigEndian;
        archive = fixtures::WriteArchive(random.spec, game);
        ASSERT_TRUE(testsupport::Shown(archiveIndex.Load(IndexPath())));
        ASSERT_EQ(PackCount(), random.spec.entries.size());
        ASSERT_TRUE(engine::ClaimTempPackFolder(folder, IndexPath()));
        expected.clear();
        stored.clear();
        for (std::uint32_t n = 1; n <= PackCount(); ++n) {
            ASSERT_TRUE(LoadPack(n));
            expected.push_back(ContentOf(curPack.root));
            ASSERT_EQ(expected.back().shape, random.shapes[n - 1]) << "pack " << n;
            stored.push_back(random.spec.entries[n - 1].stored);
        }
    }

    // Pack n as the workbench loads it: from its temporary pack when there is one, else from
    // the data file at its record.
    bool LoadPack(std::uint32_t n) {
        const std::filesystem::path tempPack = TempPack(n);
        if (platform::IsRegularFile(tempPack)) {
            const std::optional<std::uint64_t> size = platform::FileSize(tempPack);
            return size && testsupport::Shown(curPack.LoadRoot(tempPack, 0, static_cast<std::uint32_t>(*size),
                                                               archiveIndex.Order()));
        }
        const engine::IndexEntry& entry = archiveIndex.Pack(n);
        return static_cast<bool>(testsupport::Shown(
            curPack.LoadRoot(archiveIndex.GetBinPath(), entry.offset,
                             static_cast<std::uint32_t>(entry.storedSize), archiveIndex.Order())));
    }

    // A few packs (some more than once), each with some of its leaves replaced by random bytes
    // of the same kind, shorter or longer than before.
    std::vector<PackEdit> PlanEdits(std::mt19937& random) {
        std::vector<PackEdit> plan;
        const std::size_t count = 1 + random() % (PackCount() + 1);
        for (std::size_t k = 0; k < count; ++k) {
            PackEdit edit;
            edit.pack = 1 + static_cast<std::uint32_t>(random() % PackCount());
            EXPECT_TRUE(LoadPack(edit.pack));
            std::vector<engine::PackLocator> locators;
            ContentOf(curPack.root, &locators);
            fixtures::RandomPackOptions options;
            options.bigEndian = bigEndian;
            options.maxLeafSize = 40 + random() % 300;
            for (std::size_t leaf = 0; leaf < locators.size(); ++leaf) {
                // Each leaf by chance, and the last one when none was taken before it.
                if (random() % 2 != 0 && !(leaf + 1 == locators.size() && edit.leaves.empty())) continue;
                const engine::PackNode* node = curPack.Resolve({locators[leaf]});
                EXPECT_NE(node, nullptr);
                if (!node) continue;
                edit.leaves.push_back({leaf, locators[leaf],
                                       fixtures::RandomLeafBytes(random, packtest::Shape(*node), options)});
            }
            plan.push_back(std::move(edit));
        }
        return plan;
    }

    // Loads the pack, replaces its leaves and saves it into its temporary pack.
    bool SaveEdit(const PackEdit& edit) {
        EXPECT_TRUE(LoadPack(edit.pack));
        for (const LeafEdit& leaf : edit.leaves)
            EXPECT_TRUE(curPack.ReplaceNodeData(leaf.locator, leaf.bytes));
        return static_cast<bool>(testsupport::Shown(curPack.SaveToFile(TempPack(edit.pack))));
    }

    void Expect(const PackEdit& edit) {
        expected.at(edit.pack - 1) = Edited(expected.at(edit.pack - 1), edit);
    }

    // The bytes each pack is to have in the data file: its temporary pack's, where it has one.
    void ExpectStoredFromTempPacks() {
        for (std::uint32_t n = 1; n <= PackCount(); ++n)
            if (platform::IsRegularFile(TempPack(n)))
                stored.at(n - 1) = testsupport::ReadFileBytes(TempPack(n));
    }

    // No file of a rebuild is left beside the archive.
    void ExpectOnlyTheArchive() const {
        EXPECT_EQ(NamesIn(game), (std::vector<std::string>{"LINKDATA.BIN", "LINKDATA.IDX"}));
    }

    // Every pack, loaded through the index, holds what was put in; its stored bytes are those of
    // its temporary pack or, when it was never edited, those it had at first; nothing else is
    // left beside the archive.
    void ExpectPacksAsPutIn() {
        ASSERT_EQ(PackCount(), expected.size());
        for (std::uint32_t n = 1; n <= PackCount(); ++n) {
            SCOPED_TRACE(testing::Message() << "pack " << n);
            ASSERT_TRUE(LoadPack(n));
            EXPECT_EQ(ContentOf(curPack.root), expected[n - 1]);
        }
        EXPECT_EQ(fixtures::ReadArchiveEntries(archive.indexPath, bigEndian), stored);
        ExpectOnlyTheArchive();
    }

    // One save: every planned edit saved into its temporary pack, the archive rebuilt, the
    // temporary packs deleted as the save does.
    void SaveRound(std::mt19937& random, engine::RebuildMode mode) {
        for (const PackEdit& edit : PlanEdits(random)) {
            ASSERT_TRUE(SaveEdit(edit));
            Expect(edit);
            ASSERT_TRUE(LoadPack(edit.pack));
            ASSERT_EQ(ContentOf(curPack.root), expected[edit.pack - 1])
                << "read back from its temporary pack";
        }
        ExpectStoredFromTempPacks();
        ASSERT_EQ(testsupport::Shown(engine::RebuildArchive(archiveIndex, folder, mode)).result,
                  engine::RebuildResult::Rebuilt);
        ASSERT_TRUE(engine::DeleteTempPacks(folder, PackCount()));
        ExpectPacksAsPutIn();
    }

    testsupport::ScratchProgramFolder program;
    testsupport::RecordingMessageSink sink;
    engine::CArchiveIndex archiveIndex;
    engine::CPackTree curPack;
    std::filesystem::path game = program / "game";
    std::filesystem::path folder = engine::TempPackFolder("LINKDATA.IDX");
    fixtures::BuiltArchive archive;
    bool bigEndian = false;
    std::vector<PackContent> expected;  // every pack's content
    std::vector<Bytes> stored;          // every pack's stored bytes once the archive is rebuilt
};

}  // namespace archiveedit
