/*
 * Tests small engine helpers: splitting and trimming path text, the program folder with and
 * without a separator, the length limit of GBK conversion, the box shown when an allocation fails,
 * and deleting a folder tree. Path cases are written with backslashes, and P turns them into the
 * platform separator so one table serves every platform.
 */
#include <gtest/gtest.h>

#include "engine/alloc_or_warn.h"
#include "engine/folder_tree.h"
#include "engine/gbk_text.h"
#include "engine/path_utils.h"
#include "platform/path_text.h"
#include "tests/engine/shown_failure.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace engine;

// Writes a path with "\" as the separator in the platform's own separator.
std::string P(std::string path) {
    // Only separators change; extensions and titles hold none, so their expected values skip P.
    for (char& c : path)
        if (c == '\\') c = platform::kPathSeparator;
    return path;
}

// One row: an input path and the four parts expected from it.
struct PathCase {
    const char* path;
    const char* fileName;
    const char* folder;
    const char* extension;
    const char* title;
};

TEST(PathHelpers, SplitPathsAtTheLastSeparatorAndDot) {
    // A folder keeps its trailing separator; a dot in a folder name is no extension; only the last
    // dot counts ("x.tar.gz" gives "gz" and "x.tar"); a trailing dot gives an empty extension;
    // ".bin" gives extension "bin" and an empty title.
    const PathCase cases[] = {
        {"C:\\a\\b.txt", "b.txt", "C:\\a\\", "txt", "b"},
        {"b.txt", "b.txt", "", "txt", "b"},
        {"C:\\a\\", "", "C:\\a\\", "", ""},
        {"C:\\a.d\\file", "file", "C:\\a.d\\", "", "file"},
        {"x.tar.gz", "x.tar.gz", "", "gz", "x.tar"},
        {"dir\\name.", "name.", "dir\\", "", "name"},
        {".bin", ".bin", "", "bin", ""},
        {"", "", "", "", ""},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PathGetFileName(P(c.path)), P(c.fileName));
        EXPECT_EQ(PathGetFolder(P(c.path)), P(c.folder));
        EXPECT_EQ(PathGetExtension(P(c.path)), c.extension);
        EXPECT_EQ(PathGetTitle(P(c.path)), c.title);
    }
}

TEST(PathHelpers, TrimTrailingBackslashesKeepsTheFirstCharacter) {
    // Every trailing separator goes, but never the first character: two separators leave one, a
    // lone separator stays, "C:\" becomes "C:".
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Games\\\\\\", "C:\\Games"}, {"C:\\", "C:"}, {"\\\\", "\\"}, {"", ""}, {"\\", "\\"}, {"a", "a"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(TrimTrailingBackslashes(P(in)), P(out)) << in;
}

TEST(PathHelpers, ProgramFolderWithAndWithoutSeparator) {
    testsupport::ScratchProgramFolder folder;
    const std::string expected = platform::Utf8FromPath(folder.Path());
    // GetExeFolder ends without a separator; GetExeFolderWithSlash adds exactly one.
    EXPECT_EQ(GetExeFolder(), expected);
    EXPECT_EQ(GetExeFolderWithSlash(), expected + platform::kPathSeparator);
}

TEST(ToGbkText, AcceptsExactlyTheLimitAndRefusesOneByteMore) {
    const auto atLimit = ToGbkText(std::string(kGbkTextLimit, 'a'));
    ASSERT_TRUE(atLimit);
    EXPECT_EQ(atLimit->size(), kGbkTextLimit);
    EXPECT_EQ(atLimit->c_str()[kGbkTextLimit], '\0');
    EXPECT_FALSE(ToGbkText(std::string(kGbkTextLimit + 1, 'a')));

    std::string chinese;
    // The limit counts GBK bytes: each character is three UTF-8 bytes but two GBK bytes, so this
    // text, longer than the limit in UTF-8, is still accepted.
    for (std::size_t i = 0; i < kGbkTextLimit / 2; ++i) chinese += "帧";  // two bytes each in GBK
    EXPECT_TRUE(ToGbkText(chinese));
    EXPECT_FALSE(ToGbkText(chinese + "a"));
}

TEST(AllocateBuffer, FailureShowsTheSizeInEightHexDigits) {
    testsupport::RecordingMessageSink sink;
    // With a 0x1000 limit the 0x10000 request fails; the limit is cleared before any ASSERT can
    // return early and leave it set.
    SetAllocationLimitForTests(0x1000);
    EXPECT_FALSE(testsupport::Shown(AllocateBuffer(0x10000)));
    SetAllocationLimitForTests(std::nullopt);
    ASSERT_EQ(sink.shown.size(), 1u);
    // The size 0x10000 is written as eight hex digits, 00010000.
    EXPECT_EQ(sink.shown[0].text, "申请虚拟内存出错！\r\n申请大小：00010000");
    EXPECT_EQ(sink.shown[0].caption, "出错啦(＞﹏＜)");
    EXPECT_EQ(sink.shown[0].form, platform::MessageForm::Plain);

    // Once the limit is cleared, a small allocation succeeds zero-filled and shows no box.
    const Expected<ByteBuffer> buffer = AllocateBuffer(16);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(*buffer, ByteBuffer(16, 0));
    EXPECT_EQ(sink.shown.size(), 1u);
}

TEST(DeleteFolderTreeText, RefusesAnEmptyText) {
    // Empty text is refused; a real folder goes with the file inside it.
    EXPECT_FALSE(DeleteFolderTree(""));
    testsupport::ScratchFolder scratch;
    testsupport::WriteFileBytes(scratch / "Cache" / "x", std::vector<std::uint8_t>{1});
    EXPECT_TRUE(DeleteFolderTree(platform::Utf8FromPath(scratch / "Cache")));
    EXPECT_FALSE(std::filesystem::exists(scratch / "Cache"));
}

}  // namespace
