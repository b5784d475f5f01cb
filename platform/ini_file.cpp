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

// The file's text as UTF-8 without its byte-order mark (`hadMark` tells whether it had one):
// files written by older versions may be in code page 936.
std::optional<std::string> ReadText(const std::filesystem::path& file, bool* hadMark = nullptr) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(file);
    if (!bytes) return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    const bool marked = text.rfind(kByteOrderMark, 0) == 0;
    if (marked) text.erase(0, kByteOrderMark.size());
    if (hadMark) *hadMark = marked;
    if (IsValidUtf8(text)) return text;
    return Cp936ToUtf8(text).value_or(text);
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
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
    const std::optional<std::string> text = ReadText(file);
    if (!text) return std::string(defaultValue);
    bool inSection = false;
    for (std::string_view line : SplitLines(*text)) {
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
    bool hadMark = false;
    const std::optional<std::string> read = ReadText(file, &hadMark);
    // A file that is there but cannot be read is never replaced by one that lacks its lines.
    if (error || (exists && !read)) return false;
    const std::string text = read.value_or(std::string());
    const std::string_view newLine = text.find("\r\n") != std::string::npos ? "\r\n" : kNewLine;
    const std::string entry = std::string(key) + "=" + std::string(value);
    std::vector<std::string> lines;
    for (std::string_view line : SplitLines(text)) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
    }

    // Within the section, the key's line is replaced; else the key goes after its last entry.
    std::optional<std::size_t> lastLineOfSection;
    bool written = false;
    for (std::size_t i = 0; i < lines.size() && !written; ++i) {
        if (const auto name = SectionOf(lines[i])) {
            if (lastLineOfSection) break;
            if (SameName(*name, section)) lastLineOfSection = i;
            continue;
        }
        if (!lastLineOfSection) continue;
        if (LineSetsKey(lines[i], key, nullptr)) {
            lines[i] = entry;
            written = true;
        } else if (!Trim(lines[i]).empty()) {
            lastLineOfSection = i;
        }
    }
    if (!written && lastLineOfSection) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*lastLineOfSection + 1), entry);
    } else if (!written) {
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(entry);
    }

    // The mark stays, so that text behind it (another mark, say) reads as it did before.
    std::string out(hadMark ? kByteOrderMark : std::string_view());
    for (const std::string& line : lines) {
        out += line;
        out += newLine;
    }
    return ReplaceFileAtomically(file,
                                 std::span(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()));
}

}  // namespace platform
