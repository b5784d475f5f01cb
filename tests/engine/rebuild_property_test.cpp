/*
 * Runs 24 seeded random archives through five rounds each; even seeds give big-endian archives. In
 * each round some entries are edited at random and the archive is rebuilt in a randomly chosen
 * mode. After each round the entries must match. The index must keep its size, its first 32 bytes,
 * its trailing bytes, each record's preserved field and its byte order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "tests/engine/rebuild_fixture.h"

namespace {

using namespace engine;
using namespace rebuildtest;
using fixtures::Bytes;
using testsupport::ReadFileBytes;

// Entries of random sizes (some empty) laid out in a shuffled order, so that the entry at offset
// 0 may be any of them and later ones begin parts.
fixtures::ArchiveSpec RandomArchive(std::mt19937& random, bool bigEndian) {
    fixtures::ArchiveSpec spec;
    spec.bigEndian = bigEndian;
    spec.trailing = fixtures::PatternBytes(random() % 20, random());
    // Between 8 and 19 entries.
    const std::size_t count = 8 + random() % 12;
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    spec.entries.resize(count);
    std::uint64_t next = 0;
    // Offsets are handed out in the shuffled order, so the entry at offset 0 is whichever comes
    // first in it.
    for (std::size_t i : order) {
        fixtures::ArchiveEntrySpec& entry = spec.entries[i];
        entry.preserved = random();
        // Entry 0 is never empty; an empty entry gets offset 0 and no stored bytes.
        const bool empty = i > 0 && random() % 6 == 0;
        if (empty) {
            entry.offset = 0;
            continue;
        }
        entry.stored = fixtures::PatternBytes(1 + random() % 700, random());
        entry.offset = next;
        // Rounds the next offset up to a multiple of 32: a 100-byte entry at 0 puts the next one
        // at 128.
        next = (next + entry.stored.size() + 31) / 32 * 32;
    }
    return spec;
}

struct RebuildProperty : RebuildFixture {};

TEST_F(RebuildProperty, SuccessiveRebuildsWithRandomEditsKeepEveryEntry) {
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        std::filesystem::remove_all(game);
        std::filesystem::remove_all(folder);
        expected.clear();
        const fixtures::ArchiveSpec spec = RandomArchive(random, seed % 2 == 0);
        Build(spec);
        const Bytes indexBefore = ReadFileBytes(archive.indexPath);
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(testing::Message() << "round " << round);
            for (std::size_t i = 0; i < expected.size(); ++i) {
                // About one entry in three gets a new temporary pack each round.
                if (random() % 3 != 0) continue;
                // Pack 1 of a big-endian archive needs a length that keeps the index big-endian.
                const std::size_t length = random() % 900 + (i == 0 && bigEndian ? 1 : 0);
                PutTempPack(i, fixtures::PatternBytes(length, random()));
            }
            const RebuildMode mode = random() % 2 == 0 ? RebuildMode::Append : RebuildMode::FullRewrite;
            ASSERT_EQ(Rebuild(mode), RebuildResult::Rebuilt);
            // Removing the temporary packs after each round makes the next round's edits apply to
            // the rebuilt archive alone.
            ASSERT_TRUE(DeleteTempPacks(folder, expected.size()));
            ASSERT_EQ(Entries(), expected);
            const Bytes indexAfter = ReadFileBytes(archive.indexPath);
            ASSERT_EQ(indexAfter.size(), indexBefore.size());
            // Every rebuild leaves the first 32 bytes of the index as they were.
            EXPECT_TRUE(std::equal(indexBefore.begin(), indexBefore.begin() + 32, indexAfter.begin()));
            EXPECT_TRUE(std::equal(indexBefore.end() - static_cast<std::ptrdiff_t>(spec.trailing.size()),
                                   indexBefore.end(),
                                   indexAfter.end() - static_cast<std::ptrdiff_t>(spec.trailing.size())));
            const auto records = Records();
            for (std::size_t i = 0; i < records.size(); ++i)
                EXPECT_EQ(records[i].preserved, spec.entries[i].preserved);
            EXPECT_EQ(index.m_bBigEndian, bigEndian ? 1u : 0u);
        }
    }
    // Only indexes that open more parts than the limit say so; nothing else is reported.
    for (const platform::Message& message : sink.shown) EXPECT_EQ(message.text, "超出最大分包数了！");
}

}  // namespace
