/*
 * Tests reading and re-encoding an entry given by offset and size within a data file.
 * ReadStoredEntry gives a plain entry's bytes as stored and a Zp1 entry's decoded content.
 * EncodeLikeStored gives fresh bytes unchanged for a plain entry and a Zp1 encoding for a Zp1
 * entry, which decoding confirms. A range past the file's end or a missing file gives no result
 * and shows one failure per call.
 */
#include "engine/stored_entry.h"

#include <gtest/gtest.h>

#include "engine/entry_codecs.h"
#include "tests/engine/pack_test_support.h"
#include "tests/fixtures/codec_containers.h"
#include "tests/fixtures/pack_builders.h"

namespace {

using fixtures::Bytes;
using fixtures::PatternBytes;

// Eleven pattern bytes lead the file, so the first entry sits at offset 11, never at 0.
struct StoredEntryTest : packtest::PackFixture {
    // Writes the entries one after another into the data file; returns their offsets.
    std::vector<std::uint64_t> WriteEntries(const std::vector<Bytes>& entries) {
        Bytes file = PatternBytes(11, 1);
        std::vector<std::uint64_t> offsets;
        for (const Bytes& entry : entries) {
            offsets.push_back(file.size());
            fixtures::AppendBytes(file, entry);
        }
        testsupport::WriteFileBytes(path, file);
        return offsets;
    }
};

TEST_F(StoredEntryTest, ReadingGivesTheStoredBytesOrTheDecodedContent) {
    const Bytes plain = fixtures::BuildG1t({PatternBytes(500, 2)});
    fixtures::ChunkedContainerSpec spec;
    // The Zp1 entry holds plain compressed in kZp1ChunkSize chunks, so reading it must give plain,
    // not the container's bytes.
    spec.chunks = fixtures::CompressedChunks(plain, engine::kZp1ChunkSize);
    const Bytes zp1 = fixtures::BuildZp1(spec);
    const auto offsets = WriteEntries({plain, zp1});

    // Shown shows any failures and passes the outcome on; the empty sink below proves both reads
    // had none.
    EXPECT_EQ(testsupport::Shown(
                  engine::ReadStoredEntry(path, offsets[0], static_cast<std::uint32_t>(plain.size()), order))
                  .result,
              plain);
    EXPECT_EQ(testsupport::Shown(
                  engine::ReadStoredEntry(path, offsets[1], static_cast<std::uint32_t>(zp1.size()), order))
                  .result,
              plain);
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(StoredEntryTest, EncodingFollowsTheStoredEntrysCompression) {
    const Bytes fresh = PatternBytes(3000, 5);
    fixtures::ChunkedContainerSpec spec;
    spec.chunks = fixtures::CompressedChunks(PatternBytes(100, 6), engine::kZp1ChunkSize);
    const Bytes zp1 = fixtures::BuildZp1(spec);
    const Bytes plain = PatternBytes(64, 7);
    const auto offsets = WriteEntries({plain, zp1});

    EXPECT_EQ(
        engine::EncodeLikeStored(path, offsets[0], static_cast<std::uint32_t>(plain.size()), fresh, order)
            .result,
        fresh);
    // The stored container held 100 bytes of content and fresh holds 3000, so encoding is checked
    // for content longer than what was stored.
    const std::optional<Bytes> encoded =
        engine::EncodeLikeStored(path, offsets[1], static_cast<std::uint32_t>(zp1.size()), fresh, order)
            .result;
    ASSERT_TRUE(encoded);
    // Decoding the new bytes checks both that they are Zp1 and that they carry fresh.
    const engine::DecodedEntry decoded = testsupport::Shown(engine::DecodeStoredEntry(*encoded, order));
    EXPECT_EQ(decoded.compression, engine::CompressionKind::Zp1);
    EXPECT_EQ(decoded.plain, fresh);
}

TEST_F(StoredEntryTest, AnEntryBeyondTheFileIsReportedAndGivesNothing) {
    const auto offsets = WriteEntries({PatternBytes(20, 1)});
    // Twenty bytes stand at the offset and 21 are asked for: one byte short.
    EXPECT_FALSE(testsupport::Shown(engine::ReadStoredEntry(path, offsets[0], 21, order)).result);
    EXPECT_FALSE(
        testsupport::Shown(engine::EncodeLikeStored(path, offsets[0] + 100, 4, PatternBytes(5, 1), order))
            .result);
    EXPECT_FALSE(testsupport::Shown(engine::ReadStoredEntry(folder / "missing.bin", 0, 1, order)).result);
    // Three refused calls, three boxes: each refusal shows exactly one failure.
    EXPECT_EQ(sink.shown.size(), 3u);
}

}  // namespace
