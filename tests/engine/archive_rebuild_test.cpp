/*
 * Checks RebuildArchive in both byte orders on PackArchive archives with temporary packs placed
 * per record. Append keeps the data file up to a base, which is the end of the old records rounded
 * up to 32. It writes each changed pack behind that base in index order and keeps every record's
 * preserved value and the index's header and trailing bytes. FullRewrite lays every entry into
 * 256-byte slots of a fresh data file and leaves none of its working files. ProbeReplacementFile
 * takes each temporary pack's decoded size from its own container header.
 */
#include <gtest/gtest.h>

#include "tests/engine/rebuild_fixture.h"
#include "tests/fixtures/codec_containers.h"

namespace {

using namespace engine;
using namespace rebuildtest;
using fixtures::Bytes;
using testsupport::ReadFileBytes;

// Rounds up to a multiple of alignment: Align(70, 32) = 96 and Align(256, 256) = 256. The
// alignment must not be zero.
std::uint64_t Align(std::uint64_t value, std::uint64_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

// The bool parameter is true for a big-endian archive.
struct ArchiveRebuild : RebuildFixture, ::testing::WithParamInterface<bool> {};

TEST_P(ArchiveRebuild, AppendPutsTheChangedPacksBehindBaseInIndexOrder) {
    Build(PackArchive(10, GetParam()));
    const auto before = Records();
    const Bytes dataBefore = ReadFileBytes(archive.dataPath);
    // Pack 6 is placed before pack 2 on purpose: the rebuilt offsets show that index order, not
    // placement order, decides where the packs land. Record numbers given to PutTempPack count
    // from 0, while Pack() counts from 1.
    PutTempPack(6, PackBytes(6, 1));
    PutTempPack(2, PackBytes(2, 1));
    ASSERT_EQ(Rebuild(RebuildMode::Append), RebuildResult::Rebuilt);

    // Base is where record 9, the last of the old layout, ends, rounded up to 32.
    const std::uint64_t base = Align(before[9].offset + before[9].storedSize, 32);
    const auto after = Records();
    ASSERT_EQ(after.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        if (i == 2 || i == 6) continue;
        EXPECT_EQ(after[i].offset, before[i].offset) << i;
        EXPECT_EQ(after[i].storedSize, before[i].storedSize) << i;
        EXPECT_EQ(after[i].decodedSize, before[i].decodedSize) << i;
    }
    EXPECT_EQ(after[2].offset, base);
    EXPECT_EQ(after[6].offset, base + PackBytes(2, 1).size());
    EXPECT_EQ(after[6].decodedSize, PackBytes(6, 1).size());
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(after[i].preserved, 0xABC0 + i);
    // The file ends exactly at pack 6's last byte, and its old bytes survive as an unchanged
    // prefix.
    EXPECT_EQ(std::filesystem::file_size(archive.dataPath), after[6].offset + after[6].storedSize);
    const Bytes dataAfter = ReadFileBytes(archive.dataPath);
    EXPECT_TRUE(std::equal(dataBefore.begin(), dataBefore.end(), dataAfter.begin()));
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(index.PackCount(), 10u);
    EXPECT_EQ(index.Pack(3).offset, base);
    EXPECT_TRUE(sink.shown.empty());
    const Bytes indexBytes = ReadFileBytes(archive.indexPath);
    // The index's five trailing bytes and its 32-byte header come through the rebuild as they
    // were.
    EXPECT_EQ(Bytes(indexBytes.end() - 5, indexBytes.end()), (Bytes{1, 2, 3, 4, 5}));
    const auto header = fixtures::ArchiveSpec::DefaultHeader();
    EXPECT_EQ(Bytes(indexBytes.begin(), indexBytes.begin() + 32), Bytes(header.begin(), header.end()));
}

TEST_P(ArchiveRebuild, ASecondAppendSavesThePacksBehindBaseFirst) {
    Build(PackArchive(10, GetParam()));
    PutTempPack(2, PackBytes(2, 1));
    PutTempPack(6, PackBytes(6, 1));
    ASSERT_EQ(Rebuild(RebuildMode::Append), RebuildResult::Rebuilt);
    // After the first append, base is where pack 2 landed.
    const std::uint64_t base = Records()[2].offset;
    RemoveTempPacks();
    // With the temporary packs and the folder's marker gone, the second rebuild must save pack 6,
    // which lies behind base, into a temporary pack of its own, and must claim the folder for the
    // data file.
    std::filesystem::remove(folder / kTempPackMarkerName);

    PutTempPack(2, PackBytes(2, 2));
    ASSERT_EQ(Rebuild(RebuildMode::Append), RebuildResult::Rebuilt);
    EXPECT_EQ(ReadFileBytes(TempPackPath(folder, 6)), PackBytes(6, 1));
    EXPECT_EQ(OwnerOfTempPackFolder(folder, IndexPath()), TempPackFolderOwner::DataFile);
    const auto after = Records();
    EXPECT_EQ(after[2].offset, base);
    EXPECT_EQ(after[6].offset, base + PackBytes(2, 2).size());
    EXPECT_EQ(Entries(), expected);
}

TEST_P(ArchiveRebuild, AppendWithoutTemporaryPacksCutsOrGrowsTheDataFileToBase) {
    for (bool garbageTail : {false, true}) {
        SCOPED_TRACE(garbageTail ? "cut" : "grown");
        fixtures::ArchiveSpec spec = PackArchive(4, GetParam());
        spec.entries.clear();
        // Two entries define base. With garbageTail, a third entry's bytes go at 500, but base is
        // still taken from record 1 alone, so the extra bytes are cut off. Without it, the file is
        // grown to the rounded end.
        spec.entries.push_back({PackBytes(0), std::nullopt, std::nullopt, std::nullopt, 0});
        spec.entries.push_back({PackBytes(1), std::nullopt, std::nullopt, std::nullopt, 0});
        if (garbageTail) spec.entries.push_back({PackBytes(2), 500, std::nullopt, std::uint64_t{0}, 0});
        expected.clear();
        Build(spec);
        const Bytes indexBefore = ReadFileBytes(archive.indexPath);
        const auto records = Records();
        ASSERT_EQ(Rebuild(RebuildMode::Append), RebuildResult::Rebuilt);
        EXPECT_EQ(std::filesystem::file_size(archive.dataPath),
                  Align(records[1].offset + records[1].storedSize, 32));
        // With no temporary packs, the index file is left byte for byte as it was.
        EXPECT_EQ(ReadFileBytes(archive.indexPath), indexBefore);
    }
}

TEST_P(ArchiveRebuild, AnEmptyTemporaryPackGetsThePositionAndNoBytes) {
    Build(PackArchive(6, GetParam()));
    // Pack 4 is empty, so it adds no bytes and shares its offset with pack 5.
    PutTempPack(4, {});
    PutTempPack(5, PackBytes(5, 1));
    ASSERT_EQ(Rebuild(RebuildMode::Append), RebuildResult::Rebuilt);
    const auto after = Records();
    EXPECT_EQ(after[4].offset, after[5].offset);
    EXPECT_EQ(after[4].decodedSize, 0u);
    EXPECT_EQ(after[4].storedSize, 0u);
    EXPECT_EQ(Entries(), expected);
}

TEST_P(ArchiveRebuild, FullRewriteWritesEveryEntryInto256ByteSlotsOfANewFile) {
    Build(PackArchive(5, GetParam()));
    PutTempPack(1, PackBytes(1, 3));
    // A 256-byte replacement fills exactly one slot, since Align(256, 256) = 256, so the next
    // entry follows without padding.
    PutTempPack(3, Bytes(256, 7));
    ASSERT_EQ(Rebuild(RebuildMode::FullRewrite), RebuildResult::Rebuilt);
    const auto after = Records();
    std::uint64_t position = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(after[i].offset, position) << i;
        EXPECT_EQ(after[i].storedSize, expected[i].size()) << i;
        EXPECT_EQ(after[i].preserved, 0xABC0 + i);
        position += Align(expected[i].size(), 256);
    }
    EXPECT_EQ(std::filesystem::file_size(archive.dataPath), position);
    EXPECT_EQ(Entries(), expected);
    const Bytes data = ReadFileBytes(archive.dataPath);
    // The first slot's padding past byte 40 must be zeros.
    EXPECT_TRUE(std::all_of(data.begin() + 40, data.begin() + 256, [](std::uint8_t b) { return b == 0; }));
    // All of a full rewrite's working files must be gone afterwards.
    for (const char* leftover : {"LINKDATA.BIN.new", "LINKDATA.IDX.commit", "LINKDATA.IDX.new~"})
        EXPECT_FALSE(std::filesystem::exists(game / leftover)) << leftover;
}

// Both modes report Rebuilt when there are no records, yet neither touches the data file. That
// file is overwritten after Build, so any rewrite would show.
TEST_P(ArchiveRebuild, AnIndexWithoutRecordsLeavesTheDataFileAlone) {
    for (RebuildMode mode : {RebuildMode::Append, RebuildMode::FullRewrite}) {
        fixtures::ArchiveSpec spec = PackArchive(0, GetParam());
        spec.trailing = {9, 9, 9};
        Build(spec);
        testsupport::WriteFileBytes(archive.dataPath, PackBytes(3));
        const Bytes indexBefore = ReadFileBytes(archive.indexPath);
        ASSERT_EQ(Rebuild(mode), RebuildResult::Rebuilt);
        EXPECT_EQ(ReadFileBytes(archive.dataPath), PackBytes(3));
        EXPECT_EQ(ReadFileBytes(archive.indexPath), indexBefore);
    }
}

TEST_P(ArchiveRebuild, DecodedSizesComeFromTheTemporaryPacksOwnHeaders) {
    const ByteOrder order = GetParam() ? ByteOrder::Big : ByteOrder::Little;
    const Bytes plain = fixtures::CompressibleBytes(5000, 1);
    const Bytes zp1 = fixtures::BuildZp1({{{plain, false}}, GetParam(), {}, {}});
    const Bytes chunked = fixtures::BuildChunkedZlib({{{plain, false}}, GetParam(), {}, {}});
    // The 'LWC' tag, a 1 byte, decoded size 5000 and a zero word, padded to 268 bytes.
    Bytes lwc = {'L', 'W', 'C', 1};
    fixtures::AppendU32(lwc, 5000);
    fixtures::AppendU32(lwc, 0);
    fixtures::PadTo(lwc, 268);
    EXPECT_EQ(ProbeReplacementFile(zp1, order), 5000u);
    EXPECT_EQ(ProbeReplacementFile(chunked, order), 5000u);
    EXPECT_EQ(ProbeReplacementFile(lwc, order), 5000u);
    // With no recognised header, as with plain pack bytes or a bare three-byte 'zp1', the probe
    // gives the file's own length.
    EXPECT_EQ(ProbeReplacementFile(PackBytes(3), order), PackBytes(3).size());
    EXPECT_EQ(ProbeReplacementFile(Bytes{'z', 'p', '1'}, order), 3u);

    Build(PackArchive(4, GetParam()));
    PutTempPack(1, zp1);
    PutTempPack(2, chunked);
    ASSERT_EQ(Rebuild(RebuildMode::Append), RebuildResult::Rebuilt);
    // Each record's decoded size comes from its temporary pack's header, while the stored size
    // stays that file's length.
    EXPECT_EQ(Records()[1].decodedSize, 5000u);
    EXPECT_EQ(Records()[2].decodedSize, 5000u);
    EXPECT_EQ(Records()[1].storedSize, zp1.size());
}

// Names the instances by byte order, with true meaning big-endian.
INSTANTIATE_TEST_SUITE_P(BothByteOrders, ArchiveRebuild, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "BigEndian" : "LittleEndian"; });

}  // namespace
