#pragma once
// Paths are std::filesystem::path at every file call and UTF-8 text everywhere else;
// these two helpers are the only crossing between the two.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/ascii_case.h"

namespace platform {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

inline std::filesystem::path PathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Whether two path texts name the same file as this platform's file names compare: Windows
// ignores the case of (at least) ASCII letters, POSIX compares bytes.
inline bool SamePathText(std::string_view left, std::string_view right) {
#ifdef _WIN32
    return EqualsIgnoringAsciiCase(left, right);
#else
    return left == right;
#endif
}

}  // namespace platform
