/*
 * Checks WrapLabel, which breaks a label into lines no wider than a given width using a measuring
 * function it is passed. TenEach gives each UTF-16 unit ten units of width, so a width of 150
 * holds fifteen characters. The tests compare the wrapped text with its lines joined by newlines,
 * and check the width limit line by line.
 */
#include "workbench/core/label_wrap.h"

#include <gtest/gtest.h>

#include "workbench/core/text_utf16.h"

namespace {

// Ten units a character, whatever its script.
int TenEach(std::string_view text) { return static_cast<int>(workbench::Utf16FromUtf8(text).size()) * 10; }

struct WrapCase {
    const char* text;
    int width;
    const char* lines;
};

// For example, at width 150 "Folder to import" would be sixteen characters, so the break falls
// after "to". Chinese text breaks between any two characters, five per line at width 50. A newline
// already in the text is kept.
TEST(LabelWrap, BreaksAtBlanksAndBetweenChineseCharactersWithinTheWidth) {
    const WrapCase cases[] = {
        {"Folder to import from:", 220, "Folder to import from:"},
        {"Folder to import from:", 150, "Folder to\nimport from:"},
        // The blanks that begin a notice stay as its indent.
        {"    The changed pictures", 120, "    The\nchanged\npictures"},
        {"检测到修改的图片", 50, "检测到修改\n的图片"},
        // A closing mark stays with the character before it, an opening one with the one after.
        {"数据块，加上“_”后", 30, "数据\n块，加\n上\n“_”\n后"},
        {"如00000100_00001.bmp", 100, "如\n00000100_00001.bmp"},
        {"first line\nsecond line", 200, "first line\nsecond line"},
        {"", 10, ""},
    };
    for (const WrapCase& c : cases)
        EXPECT_EQ(workbench::WrapLabel(c.text, c.width, TenEach), c.lines) << c.text;
}

// At width 180 every line holds at most eighteen characters, and the opening four blanks stay in
// place. A run with no break point is left whole even when it is wider than the width of 50.
TEST(LabelWrap, NoLineIsWiderThanTheWidthButAWordThatCannotBreak) {
    const std::string notice =
        "    检测到修改的图片中含有需要压缩的数据，工具将对原文件进行重新打包操作，花费时间较长，请耐心等待本"
        "提示自动消失。";
    const std::string lines = workbench::WrapLabel(notice, 180, TenEach);
    std::size_t start = 0;
    // The loop splits on newlines, including the text after the last one, and measures each line.
    for (std::size_t end = lines.find('\n'); start <= lines.size(); end = lines.find('\n', start)) {
        const std::string line =
            lines.substr(start, end == std::string::npos ? std::string::npos : end - start);
        EXPECT_LE(TenEach(line), 180) << line;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    EXPECT_EQ(lines.substr(0, 4), "    ");
    EXPECT_EQ(workbench::WrapLabel("00000100_00001.bmp", 50, TenEach), "00000100_00001.bmp");
}

}  // namespace
