/*
 * Checks rebuilds of indexes whose records form several parts, in both modes and both byte orders.
 * It also checks the cases where a rebuild refuses to run: temporary packs claimed for another
 * data file, a marker naming the file in another letter case, a first pack that would flip the
 * byte order, and an unreadable index. Each refusal must leave the index and data file as they
 * were and show exactly one message.
 */
#include <gtest/gtest.h>

#include "platform/ascii_case.h"
#include "tests/engine/rebuild_fixture.h"

namespace {

using namespace engine;
using namespace rebuildtest;
using fixtures::ArchiveEntrySpec;
using fixtures::Bytes;
using testsupport::ReadFileBytes;

struct PartsCase {
    const char* name;
    RebuildMode mode;
    bool bigEndian;
};

// Part starts (offset 0, decoded size not 0) share pack 1's bytes at the start of the one data
// file; the other entries of the later parts lie behind part 0's end.
fixtures::ArchiveSpec SeveralParts(bool bigEndian, std::size_t partStarts) {
    // Three ordinary packs come first, then two entries per part start, so 2 part starts give 7
    // entries.
    fixtures::ArchiveSpec spec = PackArchive(3, bigEndian);
    // The later parts' own entries are placed at 4096, 4608 and so on, well past part 0's three
    // small packs.
    std::uint64_t beyond = 4096;
    for (std::size_t part = 0; part < partStarts; ++part) {
        spec.entries.push_back({PackBytes(0), std::uint64_t{0}, std::nullopt, std::nullopt, 0});
        spec.entries.push_back({PackBytes(10 + part), beyond, std::nullopt, std::nullopt, 0});
        beyond += 512;
    }
    return spec;
}

struct RebuildParts : RebuildFixture, ::testing::WithParamInterface<PartsCase> {};

TEST_P(RebuildParts, IndexesOfSeveralPartsLoseNoEntry) {
    Build(SeveralParts(GetParam().bigEndian, 2));
    // Three packs plus two part starts load as three parts.
    ASSERT_EQ(index.m_nPartCount, 3u);
    PutTempPack(1, PackBytes(1, 1));
    PutTempPack(6, PackBytes(6, 1));  // the second part start
    ASSERT_EQ(Rebuild(GetParam().mode), RebuildResult::Rebuilt);
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(index.PackCount(), expected.size());
    EXPECT_TRUE(sink.shown.empty());
    // A second rebuild from the same temporary packs gives the same entries.
    ASSERT_EQ(Rebuild(GetParam().mode), RebuildResult::Rebuilt);
    EXPECT_EQ(Entries(), expected);
}

TEST_P(RebuildParts, AnIndexCutAtThePartLimitKeepsEveryRecord) {
    // Eight part starts would open nine parts; the loaded index stops at 8, so it holds fewer
    // packs than the spec.
    Build(SeveralParts(GetParam().bigEndian, 8));
    ASSERT_EQ(index.m_nPartCount, 8u);
    ASSERT_LT(index.PackCount(), expected.size());
    PutTempPack(2, PackBytes(2, 1));
    ASSERT_EQ(Rebuild(GetParam().mode), RebuildResult::Rebuilt);
    // The rebuilt index still carries every record of the file, including those past the part
    // limit.
    ASSERT_EQ(Records().size(), expected.size());
    EXPECT_EQ(Entries(), expected);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Records()[i].preserved, i < 3 ? 0xABC0u + i : 0u) << i;
}

INSTANTIATE_TEST_SUITE_P(ModesAndByteOrders, RebuildParts,
                         ::testing::Values(PartsCase{"AppendLittleEndian", RebuildMode::Append, false},
                                           PartsCase{"AppendBigEndian", RebuildMode::Append, true},
                                           PartsCase{"FullRewriteLittleEndian", RebuildMode::FullRewrite,
                                                     false},
                                           PartsCase{"FullRewriteBigEndian", RebuildMode::FullRewrite, true}),
                         [](const auto& info) { return info.param.name; });

struct RebuildRefusals : RebuildFixture {
    // Shared check for a refusal: index and data file unchanged byte for byte, and exactly one
    // message shown.
    void ExpectNothingChanged(const Bytes& indexBefore, const Bytes& dataBefore) {
        EXPECT_EQ(ReadFileBytes(archive.indexPath), indexBefore);
        EXPECT_EQ(ReadFileBytes(archive.dataPath), dataBefore);
        ASSERT_EQ(sink.shown.size(), 1u);
    }
};

TEST_F(RebuildRefusals, TemporaryPacksOfAnotherDataFileAreNotUsed) {
    Build(PackArchive(3, false));
    PutTempPack(1, PackBytes(1, 1));
    const std::string elsewhere = platform::Utf8FromPath(program / "other" / "LINKDATA.IDX");
    // The marker names a different index path, so the folder belongs to that file, and neither
    // mode may use its packs.
    testsupport::WriteFileBytes(folder / kTempPackMarkerName, Bytes(elsewhere.begin(), elsewhere.end()));
    EXPECT_EQ(OwnerOfTempPackFolder(folder, IndexPath()), TempPackFolderOwner::OtherFile);
    // Claiming the folder for this file fails while the marker names another.
    EXPECT_FALSE(ClaimTempPackFolder(folder, IndexPath()));
    const Bytes indexBefore = ReadFileBytes(archive.indexPath);
    const Bytes dataBefore = ReadFileBytes(archive.dataPath);
    for (RebuildMode mode : {RebuildMode::Append, RebuildMode::FullRewrite}) {
        sink.shown.clear();
        EXPECT_EQ(Rebuild(mode), RebuildResult::ForeignTempPacks);
        ExpectNothingChanged(indexBefore, dataBefore);
        EXPECT_EQ(sink.shown[0].text, "临时数据包文件夹保存着另一个数据文件的修改，未使用：\r\n" + elsewhere +
                                          "\r\n请先打开该数据文件，保存或撤销这些修改。");
    }
}

// Where file names ignore letter case, the marker names the data file in any case (a drive
// letter typed in lower case, say); elsewhere another case is another file.
TEST_F(RebuildRefusals, TheMarkerNamesTheDataFileAsTheFileSystemComparesNames) {
    Build(PackArchive(3, false));
    PutTempPack(1, PackBytes(1, 1));
    const std::string otherCase = platform::LowerAsciiText(IndexPath());
    // The path ends in LINKDATA.IDX, so lowering it always yields a name that differs only in
    // letter case.
    ASSERT_NE(otherCase, IndexPath());
    testsupport::WriteFileBytes(folder / kTempPackMarkerName, Bytes(otherCase.begin(), otherCase.end()));
#ifdef _WIN32
    EXPECT_EQ(OwnerOfTempPackFolder(folder, IndexPath()), TempPackFolderOwner::DataFile);
    EXPECT_EQ(Rebuild(RebuildMode::Append), RebuildResult::Rebuilt);
#else
    EXPECT_EQ(OwnerOfTempPackFolder(folder, IndexPath()), TempPackFolderOwner::OtherFile);
#endif
}

TEST_F(RebuildRefusals, AFolderClaimedForTheDataFileIsUsed) {
    Build(PackArchive(3, false));
    // Claiming writes this index path into the marker, as the check two lines down reads back.
    ASSERT_TRUE(ClaimTempPackFolder(folder, IndexPath()));
    EXPECT_EQ(OwnerOfTempPackFolder(folder, IndexPath()), TempPackFolderOwner::DataFile);
    const std::string indexPath = IndexPath();
    EXPECT_EQ(ReadFileBytes(folder / kTempPackMarkerName), Bytes(indexPath.begin(), indexPath.end()));
    PutTempPack(1, PackBytes(1, 1));
    EXPECT_EQ(Rebuild(RebuildMode::Append), RebuildResult::Rebuilt);
    EXPECT_EQ(Entries(), expected);
}

TEST_F(RebuildRefusals, ABigEndianFirstRecordThatWouldReadLittleEndianIsRefused) {
    Build(PackArchive(3, true));
    // Pack 1 is emptied, the length that would make the big-endian first record read as
    // little-endian.
    PutTempPack(0, {});
    const Bytes indexBefore = ReadFileBytes(archive.indexPath);
    const Bytes dataBefore = ReadFileBytes(archive.dataPath);
    EXPECT_EQ(Rebuild(RebuildMode::Append), RebuildResult::ByteOrderWouldFlip);
    ExpectNothingChanged(indexBefore, dataBefore);
    // The loaded index keeps its big-endian flag after the refusal.
    EXPECT_EQ(index.m_bBigEndian, 1u);
}

TEST_F(RebuildRefusals, AnUnreadableIndexIsReported) {
    Build(PackArchive(3, false));
    // The data file stays, but the index the rebuild must read and rewrite is gone.
    std::filesystem::remove(archive.indexPath);
    EXPECT_EQ(Rebuild(RebuildMode::Append), RebuildResult::IndexUnreadable);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "无法读取索引文件！\r\n" + IndexPath());
}

}  // namespace
