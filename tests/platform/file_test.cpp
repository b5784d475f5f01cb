/*
 * Checks File opening modes, positioned reads and writes, truncation, and the process-wide write
 * budget that tests use to force failing writes. Also checks that both replace functions from
 * atomic_file leave the old content and no side file when a write fails. Every test that sets the
 * budget clears it with nullopt before its later checks, so the budget never leaks into other
 * tests.
 */
#include "platform/file.h"

#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "tests/support/scratch_folder.h"

namespace {

using platform::File;
using platform::FileAccess;
using testsupport::ReadFileBytes;
using testsupport::ScratchFolder;
using testsupport::WriteFileBytes;

TEST(File, OpenOfMissingFileFailsUnlessCreating) {
    ScratchFolder folder;
    EXPECT_FALSE(File::Open(folder / "missing", FileAccess::Read));
    EXPECT_FALSE(File::Open(folder / "missing", FileAccess::ReadWrite));
    EXPECT_TRUE(File::Open(folder / "missing", FileAccess::CreateOrOpen));
    EXPECT_EQ(platform::FileSize(folder / "missing"), 0u);
    EXPECT_FALSE(File::Open(folder.Path(), FileAccess::Read)) << "a folder is not a file";
}

// Writing 4 bytes at 10 into an empty file gives size 14 with zeros before them. Reading 8 bytes
// at 8 returns only 6, and the last two slots keep 0xEE.
TEST(File, PositionedWritesLengthenAndReadsStopAtTheEnd) {
    ScratchFolder folder;
    auto file = File::Open(folder / "f", FileAccess::CreateEmpty);
    ASSERT_TRUE(file);
    const std::vector<std::uint8_t> bytes{1, 2, 3, 4};
    ASSERT_TRUE(file->WriteAt(10, bytes));
    EXPECT_EQ(file->Size(), 14u);
    std::vector<std::uint8_t> back(8, 0xEE);
    EXPECT_EQ(file->ReadAt(8, back), 6u);
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 1, 2, 3, 4, 0xEE, 0xEE}), back);
    EXPECT_EQ(file->ReadAt(100, back), 0u);
    ASSERT_TRUE(file->Truncate(3));
    EXPECT_EQ(file->Size(), 3u);
}

// With a budget of 6, the first 4-byte write leaves 2. The write at 4 stores those 2 bytes (size
// 6) but reports failure, and the write at 8 fails outright.
TEST(File, WriteBudgetFailsTheWriteThatCrossesIt) {
    ScratchFolder folder;
    auto file = File::Open(folder / "f", FileAccess::CreateEmpty);
    ASSERT_TRUE(file);
    platform::SetWriteBudgetForTests(6);
    const std::vector<std::uint8_t> bytes{1, 2, 3, 4};
    EXPECT_TRUE(file->WriteAt(0, bytes));
    EXPECT_FALSE(file->WriteAt(4, bytes));
    EXPECT_FALSE(file->WriteAt(8, bytes));
    platform::SetWriteBudgetForTests(std::nullopt);
    EXPECT_EQ(file->Size(), 6u) << "the bytes that fitted are stored";
    EXPECT_TRUE(file->WriteAt(8, bytes));
}

// Runs the same checks on both replace functions. A budget of 2 cannot hold the three fresh bytes.
TEST(AtomicFile, ReplaceWritesAllOrNothing) {
    using Replace = bool (*)(const std::filesystem::path&, std::span<const std::uint8_t>);
    for (const Replace replace : {Replace{platform::ReplaceFileAtomically}, Replace{platform::ReplaceFileUnflushed}}) {
        ScratchFolder folder;
        const auto target = folder / "target";
        WriteFileBytes(target, std::vector<std::uint8_t>{9, 9});
        const std::vector<std::uint8_t> fresh{1, 2, 3};
        platform::SetWriteBudgetForTests(2);
        EXPECT_FALSE(replace(target, fresh));
        platform::SetWriteBudgetForTests(std::nullopt);
        EXPECT_EQ(ReadFileBytes(target), (std::vector<std::uint8_t>{9, 9}));
        // SideFileFor names the temporary file a replace writes before swapping it in.
        EXPECT_FALSE(platform::IsRegularFile(platform::SideFileFor(target))) << "the side file is removed";

        EXPECT_TRUE(replace(target, fresh));
        EXPECT_EQ(ReadFileBytes(target), fresh);
        EXPECT_EQ(platform::ReadWholeFile(target), fresh);
        EXPECT_FALSE(platform::ReadWholeFile(folder / "missing"));
    }
}

}  // namespace
