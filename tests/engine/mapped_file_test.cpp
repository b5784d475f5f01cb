/*
 * Exercises CMappedFile, which reads and writes a file at a caller-set position. Each test writes
 * a file with the scratch-folder helpers, opens it, sets the public m_nPosition field directly and
 * then calls Read, Write or Truncate. It checks the returned count, the advanced position, the
 * recorded length in m_nSize and the bytes on disk. Reads never go past the recorded length.
 * Writes past the end grow the file.
 */
#include "engine/mapped_file.h"

#include <gtest/gtest.h>

#include "tests/fixtures/fixture_bytes.h"
#include "tests/support/scratch_folder.h"

namespace {

using engine::CMappedFile;
using fixtures::PatternBytes;
using testsupport::ReadFileBytes;
using testsupport::ScratchFolder;
using testsupport::WriteFileBytes;

// Each test gets a fresh scratch folder and an unopened CMappedFile for the file named
// LINKDATA.BIN inside it.
struct MappedFileTest : ::testing::Test {
    ScratchFolder folder;
    std::filesystem::path path = folder / "LINKDATA.BIN";
    CMappedFile file;
};

TEST_F(MappedFileTest, ReadAtOrPastTheEndReturnsZeroAndMovesNothing) {
    WriteFileBytes(path, PatternBytes(100, 1));
    file.Open(path);
    std::vector<std::uint8_t> buffer(10);
    // Position 100 is exactly the recorded length and 150 is past it; both must return 0 and leave
    // the position where it was.
    for (std::uint64_t position : {100u, 150u}) {
        file.m_nPosition = position;
        EXPECT_EQ(file.Read(buffer), 0u);
        EXPECT_EQ(file.m_nPosition, position);
    }
    // A read must not change the file, even when it starts past the end.
    EXPECT_EQ(ReadFileBytes(path), PatternBytes(100, 1));
}

TEST_F(MappedFileTest, ReadAcrossTheEndIsClampedToTheRecordedLength) {
    WriteFileBytes(path, PatternBytes(100, 1));
    file.Open(path);
    file.m_nPosition = 95;
    // The buffer is filled with 0xEE so bytes the read copies can be told apart from untouched
    // ones.
    std::vector<std::uint8_t> buffer(10, 0xEE);
    // 95 + 10 = 105 overshoots the 100-byte file, so only bytes 95..99 are copied and the position
    // stops at 100.
    EXPECT_EQ(file.Read(buffer), 5u);
    EXPECT_EQ(file.m_nPosition, 100u);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 5, PatternBytes(100, 1).begin() + 95));
    // Clamping a read must not grow the file on disk.
    EXPECT_EQ(std::filesystem::file_size(path), 100u);
}

TEST_F(MappedFileTest, LargeUnalignedReadAndWriteCrossWindowsExactly) {
    const std::size_t size = 9 * 1024 * 1024;  // more than one window of 128 granules
    const auto bytes = PatternBytes(size, 7);
    // The file does not exist when it is opened, so Open must accept a missing path and leave the
    // file to be created by Write.
    file.Open(path);  // missing: created by the write
    // 12345 is not a multiple of any power-of-two granule, so both the start and the end of the
    // copy fall inside a window.
    file.m_nPosition = 12345;
    ASSERT_TRUE(file.Write(bytes));
    // Write advances the position by the full count, and the file length becomes 12345 + size.
    EXPECT_EQ(file.m_nPosition, 12345u + size);
    EXPECT_EQ(std::filesystem::file_size(path), 12345u + size);

    CMappedFile reader;
    reader.Open(path);
    reader.m_nPosition = 12345;
    std::vector<std::uint8_t> back(size);
    ASSERT_EQ(reader.Read(back), size);
    EXPECT_EQ(back, bytes);
    const auto whole = ReadFileBytes(path);
    // The bytes skipped before 12345 were never written and must read back as zero.
    EXPECT_TRUE(std::all_of(whole.begin(), whole.begin() + 12345, [](auto b) { return b == 0; }));
}

TEST_F(MappedFileTest, WriteIntoTheMiddleKeepsTheTail) {
    const auto original = PatternBytes(200000, 3);
    WriteFileBytes(path, original);
    file.Open(path);
    file.m_nPosition = 1000;
    const std::vector<std::uint8_t> patch(37, 0x5A);
    ASSERT_TRUE(file.Write(patch));
    auto expected = original;
    std::copy(patch.begin(), patch.end(), expected.begin() + 1000);
    EXPECT_EQ(ReadFileBytes(path), expected);
    // The patch lies wholly inside the file, so the recorded length stays 200000.
    EXPECT_EQ(file.m_nSize, original.size());
}

TEST_F(MappedFileTest, TruncateShortensAndLengthens) {
    WriteFileBytes(path, PatternBytes(100, 1));
    file.Open(path);
    ASSERT_TRUE(file.Truncate(40));
    EXPECT_EQ(file.m_nSize, 40u);
    EXPECT_EQ(std::filesystem::file_size(path), 40u);
    // Truncate also grows: 70000 is far past the 40 bytes left by the previous call, and both
    // m_nSize and the file on disk follow it.
    ASSERT_TRUE(file.Truncate(70000));
    EXPECT_EQ(file.m_nSize, 70000u);
    EXPECT_EQ(std::filesystem::file_size(path), 70000u);
}

TEST_F(MappedFileTest, ReadOnlyFileCanBeRead) {
    WriteFileBytes(path, PatternBytes(10, 1));
    // Only the owner-read bit is set, so Open must still be able to read the file when it cannot
    // open it for writing.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    file.Open(path);
    std::vector<std::uint8_t> buffer(10);
    EXPECT_EQ(file.Read(buffer), 10u);
}

// A path that cannot be opened leaves the length at 0, so every later read returns 0.
TEST_F(MappedFileTest, UnopenableFileHasLengthZero) {
    file.Open(folder / "missing");
    EXPECT_EQ(file.m_nSize, 0u);
    std::vector<std::uint8_t> buffer(4);
    EXPECT_EQ(file.Read(buffer), 0u);
}

}  // namespace
