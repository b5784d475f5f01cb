/*
 * Checks how CArchiveIndex reads an index file: how many records its length holds, which byte
 * order record 0 selects, how records group into parts, where the part limit stops a load, how the
 * data file's path is derived and what a failed load leaves. Each file comes either as raw bytes
 * written straight to disk or from an ArchiveSpec through the archive builder. Every load goes
 * through Shown, so any reported failure is visible to the test.
 */
#include "engine/archive_index.h"

#include <gtest/gtest.h>

#include "platform/path_text.h"
#include "tests/engine/shown_failure.h"
#include "tests/fixtures/archive_builder.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace engine;
using fixtures::ArchiveEntrySpec;
using fixtures::ArchiveSpec;
using fixtures::Bytes;

// Both loaders reuse one index object, so each load has to replace whatever the previous one left.
// LoadBytes skips the builder so that malformed lengths can be tested.
struct ArchiveIndexTest : ::testing::Test {
    bool LoadBytes(const Bytes& bytes) {
        testsupport::WriteFileBytes(indexPath, bytes);
        return static_cast<bool>(testsupport::Shown(index.Load(platform::Utf8FromPath(indexPath))));
    }
    bool LoadSpec(const ArchiveSpec& spec) {
        const auto built = fixtures::WriteArchive(spec, folder.Path());
        return static_cast<bool>(testsupport::Shown(index.Load(platform::Utf8FromPath(built.indexPath))));
    }
    // Every entry stores eight pattern bytes seeded by its offset, so storedSize is 8 throughout
    // and entries at different offsets differ in content.
    static ArchiveEntrySpec Entry(std::uint64_t offset, std::uint64_t decodedSize) {
        ArchiveEntrySpec entry;
        entry.stored = fixtures::PatternBytes(8, static_cast<std::uint32_t>(offset));
        entry.offset = offset;
        entry.decodedSize = decodedSize;
        return entry;
    }

    testsupport::ScratchFolder folder;
    testsupport::RecordingMessageSink sink;
    std::filesystem::path indexPath = folder / "LINKDATA.IDX";
    CArchiveIndex index;
};

// A length is read as a 32-byte header followed by 32-byte records, and a partial record is
// dropped: 63 gives (63-32)/32 = 0, 95 gives 1, and 103 gives (103-32)/32 = 2. An empty file still
// loads with one part.
TEST_F(ArchiveIndexTest, RecordCountIgnoresAnIncompleteLastRecord) {
    const std::pair<std::size_t, std::uint32_t> cases[] = {{0, 0}, {32, 0}, {63, 0}, {64, 1}, {95, 1}, {103, 2}};
    for (const auto& [length, records] : cases) {
        SCOPED_TRACE(length);
        ASSERT_TRUE(LoadBytes(fixtures::PatternBytes(length, 5)));
        EXPECT_EQ(index.m_nRecordCount, records);
        EXPECT_EQ(index.PackCount(), records);
        EXPECT_EQ(index.m_nPartCount, 1u);
    }
}

// Each buffer is a 32-byte zero header and one record (offset, decoded size and two more values)
// written little-endian. The value 0x100000000 must keep the little-endian reading, while
// 0x100000001 turns it big-endian, and then every field comes back byte-swapped, so offset 0x10
// reads as 0x1000000000000000.
TEST_F(ArchiveIndexTest, ByteOrderFollowsRecordZerosDecodedSize) {
    struct Case {
        std::uint64_t littleEndianValue;
        bool big;
    };
    for (const Case c : {Case{0x100000000ull, false}, Case{0x100000001ull, true}, Case{5, false}}) {
        Bytes bytes(32, 0);
        fixtures::AppendU64(bytes, 0x10);
        fixtures::AppendU64(bytes, c.littleEndianValue);
        fixtures::AppendU64(bytes, 0x20);
        fixtures::AppendU64(bytes, 0x30);
        ASSERT_TRUE(LoadBytes(bytes));
        EXPECT_EQ(index.m_bBigEndian, c.big ? 1u : 0u) << c.littleEndianValue;
        const IndexEntry& entry = index.Pack(1);
        EXPECT_EQ(entry.offset, c.big ? __builtin_bswap64(0x10) : 0x10);
        EXPECT_EQ(entry.decodedSize, c.big ? __builtin_bswap64(c.littleEndianValue) : c.littleEndianValue);
    }
}

// Loads a big-endian archive and then a little-endian one into the same object, to show that the
// byte order is decided again on each load rather than kept from the last one.
TEST_F(ArchiveIndexTest, BigEndianArchiveIsReadAndALittleEndianOneAfterItToo) {
    ArchiveSpec spec;
    spec.bigEndian = true;
    spec.entries = {Entry(0, 0x1234), Entry(0x40, 0x99)};
    spec.entries[1].preserved = 0x0102030405060708ull;
    ASSERT_TRUE(LoadSpec(spec));
    EXPECT_EQ(index.m_bBigEndian, 1u);
    EXPECT_EQ(index.Pack(2).offset, 0x40u);
    EXPECT_EQ(index.Pack(2).decodedSize, 0x99u);
    EXPECT_EQ(index.Pack(2).storedSize, 8u);
    EXPECT_EQ(index.Pack(2).preserved, 0x0102030405060708ull);

    spec.bigEndian = false;
    ASSERT_TRUE(LoadSpec(spec));
    EXPECT_EQ(index.m_bBigEndian, 0u);
    EXPECT_EQ(index.Pack(2).offset, 0x40u);
}

// Large indexes are read in pieces: every record, across the seams, in the order record 0 tells.
TEST_F(ArchiveIndexTest, EveryRecordOfALargeIndexIsReadInEitherByteOrder) {
    constexpr std::uint32_t kRecords = 5000;
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian);
        ArchiveSpec spec;
        spec.bigEndian = bigEndian;
        // Alignment 8 with eight-byte entries makes the packs abut, so pack n sits at exactly
        // 8*(n-1).
        spec.alignment = 8;
        for (std::uint32_t i = 0; i < kRecords; ++i) {
            spec.entries.push_back(Entry(8ull * i, 1000 + i));
            spec.entries.back().preserved = 0xA000000000000000ull + i;
        }
        ASSERT_TRUE(LoadSpec(spec));
        ASSERT_EQ(index.PackCount(), kRecords);
        EXPECT_EQ(index.m_nPartCount, 1u);
        EXPECT_EQ(index.m_bBigEndian, bigEndian ? 1u : 0u);
        for (std::uint32_t n = 1; n <= kRecords; ++n) {
            const IndexEntry& entry = index.Pack(n);
            ASSERT_EQ(entry.offset, 8ull * (n - 1)) << n;
            ASSERT_EQ(entry.decodedSize, 1000u + n - 1) << n;
            ASSERT_EQ(entry.storedSize, 8u) << n;
            ASSERT_EQ(entry.preserved, 0xA000000000000000ull + n - 1) << n;
        }
    }
}

// Entry 4, at offset 0 with decoded size 1, opens part 1. Entry 2, at offset 0 with decoded size
// 0, does not. So the six records split four and two.
TEST_F(ArchiveIndexTest, PartsBeginAtOffsetZeroWithADecodedSize) {
    ArchiveSpec spec;
    spec.entries = {Entry(0, 10), Entry(0x20, 10), Entry(0, 0), Entry(0x40, 10), Entry(0, 1), Entry(0x20, 5)};
    ASSERT_TRUE(LoadSpec(spec));
    EXPECT_EQ(index.m_nPartCount, 2u);
    EXPECT_EQ(index.m_nPartEntryCount[0], 4u) << "the empty entry stays in its part";
    EXPECT_EQ(index.m_nPartEntryCount[1], 2u);
    EXPECT_EQ(index.PackCount(), 6u);
    EXPECT_EQ(index.PartEntries(1).front().decodedSize, 1u);
    EXPECT_EQ(index.PartEntries(1).back().offset, 0x20u);
    const std::size_t expectedParts[] = {0, 0, 0, 0, 1, 1};
    for (std::uint32_t i = 0; i < 6; ++i) EXPECT_EQ(index.PartOfEntry(i), expectedParts[i]) << i;
    EXPECT_TRUE(sink.shown.empty());
}

// Nine parts of two records each. The seven complete parts hold 14 records. The eighth part's
// first record still counts as a pack but belongs to no part, and the load itself still succeeds
// after the message.
TEST_F(ArchiveIndexTest, AnEighthPartStopsTheLoadWithOneMessage) {
    ArchiveSpec spec;
    for (int part = 0; part < 9; ++part) {
        spec.entries.push_back(Entry(0, 10));
        spec.entries.push_back(Entry(0x20, 10));
    }
    ASSERT_TRUE(LoadSpec(spec));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "超出最大分包数了！");
    EXPECT_EQ(sink.shown[0].form, platform::MessageForm::Application);
    EXPECT_EQ(index.m_nPartCount, 8u);
    EXPECT_EQ(index.PackCount(), 15u) << "14 records before the eighth part, plus its first";
    EXPECT_EQ(index.m_nRecordCount, 18u);
    std::uint32_t inParts = 0;
    for (std::size_t k = 0; k < kMaxIndexParts; ++k) inParts += index.m_nPartEntryCount[k];
    EXPECT_EQ(inParts, 14u);
    EXPECT_EQ(index.PartOfEntry(14), kMaxIndexParts) << "the last pack belongs to no part";
}

// Only the extension is swapped, and in both cases shown it becomes upper-case BIN, even when the
// index name is lower case.
TEST_F(ArchiveIndexTest, BinPathReplacesTheExtensionInCapitals) {
    const std::string sep(1, platform::kPathSeparator);
    index.m_strIdxPath = sep + "games" + sep + "LINKDATA.IDX";
    EXPECT_EQ(index.GetBinPath(), sep + "games" + sep + "LINKDATA.BIN");
    index.m_strIdxPath = "linkdata.idx";
    EXPECT_EQ(index.GetBinPath(), "linkdata.BIN");
}

// A good load comes first, so the test shows that a failed second load clears the earlier records
// rather than keeping them.
TEST_F(ArchiveIndexTest, UnreadableIndexIsReportedAndLeavesTheIndexEmpty) {
    ArchiveSpec spec;
    spec.entries = {Entry(0, 10)};
    ASSERT_TRUE(LoadSpec(spec));
    EXPECT_FALSE(testsupport::Shown(index.Load(platform::Utf8FromPath(folder / "missing.IDX"))));
    EXPECT_EQ(index.PackCount(), 0u);
    ASSERT_EQ(sink.shown.size(), 1u);
}

// Big swaps all four bytes; Little passes the value through unchanged.
TEST(ToArchiveOrder32, SwapsOnlyForBigEndianArchives) {
    EXPECT_EQ(ToArchiveOrder32(0x11223344u, ByteOrder::Little), 0x11223344u);
    EXPECT_EQ(ToArchiveOrder32(0x11223344u, ByteOrder::Big), 0x44332211u);
}

}  // namespace
