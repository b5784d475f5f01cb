// Paths cross the Win32 calls as UTF-16: Chinese names are created, listed, renamed over and
// measured as the UTF-8 texts the rest of the program holds.
#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "platform/path_text.h"
#include "tests/support/scratch_folder.h"

namespace {

TEST(Win32Paths, ChineseNamesSurviveEveryFileCall) {
    testsupport::ScratchFolder scratch;
    const std::string folderName = "\xE5\xAD\x98\xE6\xA1\xA3";               // 存档
    const std::string fileName = "\xE7\xBA\xB9\xE7\x90\x86.bin";             // 纹理.bin
    const std::filesystem::path folder = scratch.Path() / platform::PathFromUtf8(folderName);
    const std::filesystem::path file = folder / platform::PathFromUtf8(fileName);
    ASSERT_TRUE(platform::CreateFolders(folder));
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    ASSERT_TRUE(platform::ReplaceFileAtomically(file, bytes));

    const std::vector<platform::FolderEntry> entries = platform::ListFolder(folder);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, fileName);
    EXPECT_EQ(platform::FileSize(file), 3u);
    EXPECT_EQ(platform::ReadWholeFile(file), bytes);
    EXPECT_EQ(platform::Utf8FromPath(file.filename()), fileName);
    EXPECT_EQ(platform::Utf8FromPath(scratch.Path()).find('/'), std::string::npos)
        << "Windows paths use the backslash";
    EXPECT_TRUE(platform::DeleteFolderTree(folder));
    EXPECT_FALSE(platform::IsFolder(folder));
}

}  // namespace
