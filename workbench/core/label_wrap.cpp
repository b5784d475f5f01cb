/*
 * Breaks UTF-8 label text into lines no wider than a measured width. WrapLabel splits the text at
 * its own newlines and hands each paragraph to WrapParagraph. WrapParagraph joins the pieces cut
 * by BreakablePieces and asks the caller's TextWidth about each candidate line. The cut points
 * come from CodePointAt, IsWide, ClosesText and OpensText, and no state is kept between calls.
 */
#include "workbench/core/label_wrap.h"

#include <vector>

namespace workbench {
namespace {

// The code point that starts at `at` in valid UTF-8, and the number of its bytes.
std::pair<char32_t, std::size_t> CodePointAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A sequence cut short by the end of the text comes back as its lead byte with length 1, so
    // the caller still moves on.
    if (at + length > text.size()) return {lead, 1};
    // For example, "，" is EF BC 8C: lead 0xEF gives length 3, the value starts at 0xEF & 0x0F =
    // 0xF, and the two continuation bytes make it 0xFF0C.
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (byte(at + i) & 0x3F);
    return {value, length};
}

bool IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

bool ClosesText(char32_t c) {
    return std::u32string_view(U"，。、；：！？）」』】》〉”’,.;:!?)").find(c) != std::u32string_view::npos;
}

bool OpensText(char32_t c) {
    return std::u32string_view(U"（「『【《〈“‘(").find(c) != std::u32string_view::npos;
}

// The pieces of one paragraph between which a line may break; each keeps its trailing blanks.
std::vector<std::string_view> BreakablePieces(std::string_view paragraph) {
    std::vector<std::string_view> pieces;
    // The blanks that begin the paragraph belong to its first piece.
    const std::size_t firstLetter = paragraph.find_first_not_of(' ');
    std::size_t start = 0;
    bool previousWide = false;
    bool previousOpens = false;
    for (std::size_t at = 0; at < paragraph.size();) {
        const auto [c, length] = CodePointAt(paragraph, at);
        const bool blankBefore = at > 0 && paragraph[at - 1] == ' ';
        // Wide and opening are judged on the last non-blank code point. "你好，世界" is cut before 好, 世
        // and 界 but not before the closing "，", which gives "你", "好，", "世" and "界".
        const bool startsWord = blankBefore || ((IsWide(c) || previousWide) && !ClosesText(c));
        // Requiring at > firstLetter keeps leading blanks with the first letter. For an all-blank
        // paragraph firstLetter is npos, so no cut is made.
        if (at > firstLetter && c != ' ' && startsWord && !previousOpens) {
            pieces.push_back(paragraph.substr(start, at - start));
            start = at;
        }
        if (c != ' ') {
            previousWide = IsWide(c);
            previousOpens = OpensText(c);
        }
        at += length;
    }
    if (start < paragraph.size()) pieces.push_back(paragraph.substr(start));
    return pieces;
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? text.substr(0, 0) : text.substr(0, end + 1);
}

void WrapParagraph(std::string_view paragraph, int width, const TextWidth& measure, std::string& out) {
    std::string line;
    for (std::string_view piece : BreakablePieces(paragraph)) {
        std::string longer = line + std::string(piece);
        // A piece is measured without its trailing blanks. An empty line always takes its first
        // piece, so a piece wider than width still gets a line of its own.
        if (!line.empty() && measure(WithoutTrailingBlanks(longer)) > width) {
            out += WithoutTrailingBlanks(line);
            out += '\n';
            // Cuts fall only before non-blanks, so a piece after the first never begins with a
            // blank and the new line needs no trimming at its start.
            longer = piece;
        }
        line = std::move(longer);
    }
    // A line of only blanks, or an empty one, is kept as it stands, so a blank paragraph keeps its
    // blanks.
    out += line.find_first_not_of(' ') == std::string::npos ? std::string_view(line)
                                                            : WithoutTrailingBlanks(line);
}

}  // namespace

std::string WrapLabel(std::string_view text, int width, const TextWidth& measure) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        // A text that ends in a newline yields a last empty paragraph, so the output ends in a
        // newline too.
        const std::size_t end = text.find('\n', start);
        WrapParagraph(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), width,
            measure, out);
        if (end == std::string_view::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

}  // namespace workbench
