#include "platform/ini_file.h"

#include <optional>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/codepage.h"

namespace platform {
namespace {

#ifdef _WIN32
constexpr std::string_view kNewLine = "\r\n";
#else
constexpr std::string_view kNewLine = "\n";
#endif

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One line of the file as it stands: its bytes without the line end, and the line end ("\n",
// "\r\n", or nothing for a last line without one).
struct RawLine {
    std::string content;
    std::string end;
};

std::vector<RawLine> SplitLines(std::string_view text) {
    std::vector<RawLine> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t next = text.find('\n', start);
        next = next == std::string_view::npos ? text.size() : next + 1;
        std::string_view line = text.substr(start, next - start);
        std::size_t contentLength = line.size();
        if (line.back() == '\n') {
            --contentLength;
            if (contentLength > 0 && line[contentLength - 1] == '\r') --contentLength;
        }
        lines.push_back({std::string(line.substr(0, contentLength)), std::string(line.substr(contentLength))});
        start = next;
    }
    return lines;
}

std::optional<std::vector<RawLine>> ReadLines(const std::filesystem::path& file) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(file);
    if (!bytes) return std::nullopt;
    return SplitLines(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

// A line's text in UTF-8. Files written by older versions may be in code page 936, and a file
// may hold lines of both: each line is read on its own, so that how one line reads never
// depends on another and a write keeps every other line reading as before. The first line
// loses its byte-order mark.
std::string DecodeLine(std::string_view content, bool first) {
    if (first && content.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        content.remove_prefix(kByteOrderMark.size());
    if (IsValidUtf8(content)) return std::string(content);
    return Cp936ToUtf8(content).value_or(std::string(content));
}

// The section name of a "[name]" line, or nullopt for any other line.
std::optional<std::string_view> SectionOf(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.size() < 2 || trimmed.front() != '[') return std::nullopt;
    const std::size_t close = trimmed.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(trimmed.substr(1, close - 1));
}

// Whether the line sets `key`; `value` receives its trimmed value.
bool LineSetsKey(std::string_view line, std::string_view key, std::string_view* value) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || !SameName(Trim(line.substr(0, equals)), key)) return false;
    if (value) *value = Trim(line.substr(equals + 1));
    return true;
}

}  // namespace

std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue) {
    const std::optional<std::vector<RawLine>> lines = ReadLines(file);
    if (!lines) return std::string(defaultValue);
    bool inSection = false;
    for (std::size_t i = 0; i < lines->size(); ++i) {
        const std::string line = DecodeLine((*lines)[i].content, i == 0);
        if (const auto name = SectionOf(line)) {
            inSection = SameName(*name, section);
            continue;
        }
        std::string_view value;
        if (inSection && LineSetsKey(line, key, &value)) return std::string(value);
    }
    return std::string(defaultValue);
}

bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value) {
    std::error_code error;
    const bool exists = std::filesystem::exists(file, error);
    std::optional<std::vector<RawLine>> read = ReadLines(file);
    // A file that is there but cannot be read is never replaced by one that lacks its lines.
    if (error || (exists && !read)) return false;
    std::vector<RawLine> lines = std::move(read).value_or(std::vector<RawLine>());
    // New lines end as the file's lines do (a file edited elsewhere keeps one kind of line end);
    // only a file without any line end gets this platform's.
    bool crlf = false;
    bool lf = false;
    for (const RawLine& line : lines) {
        crlf = crlf || line.end == "\r\n";
        lf = lf || line.end == "\n";
    }
    const std::string newLine(crlf ? std::string_view("\r\n") : lf ? std::string_view("\n") : kNewLine);
    const std::string entry = std::string(key) + "=" + std::string(value);

    // Within the section, the key's line is replaced; else the key goes after its last entry.
    // Every other line keeps its bytes, its line end and so its reading.
    std::optional<std::size_t> lastLineOfSection;
    bool written = false;
    for (std::size_t i = 0; i < lines.size() && !written; ++i) {
        const std::string line = DecodeLine(lines[i].content, i == 0);
        if (const auto name = SectionOf(line)) {
            if (lastLineOfSection) break;
            if (SameName(*name, section)) lastLineOfSection = i;
            continue;
        }
        if (!lastLineOfSection) continue;
        if (LineSetsKey(line, key, nullptr)) {
            lines[i].content = entry;
            if (lines[i].end.empty()) lines[i].end = newLine;
            written = true;
        } else if (!Trim(line).empty()) {
            lastLineOfSection = i;
        }
    }
    if (!written) {
        const std::size_t insertAt = lastLineOfSection ? *lastLineOfSection + 1 : lines.size();
        // The line the new ones follow needs an end of its own (only a last line lacks one).
        if (insertAt > 0 && lines[insertAt - 1].end.empty()) lines[insertAt - 1].end = newLine;
        std::vector<RawLine> added;
        if (!lastLineOfSection) added.push_back({"[" + std::string(section) + "]", newLine});
        added.push_back({entry, newLine});
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), added.begin(), added.end());
    }

    std::string out;
    for (const RawLine& line : lines) {
        out += line.content;
        out += line.end;
    }
    return ReplaceFileAtomically(file,
                                 std::span(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()));
}

}  // namespace platform
