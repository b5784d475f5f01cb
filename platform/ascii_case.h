#pragma once
// Letter case of ASCII letters only, as Windows file names compare; other bytes stay as they are.
#include <algorithm>
#include <string>
#include <string_view>

namespace platform {

constexpr char LowerAscii(char letter) {
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

constexpr char UpperAscii(char letter) {
    return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

inline std::string LowerAsciiText(std::string_view text) {
    std::string lower(text);
    for (char& letter : lower) letter = LowerAscii(letter);
    return lower;
}

constexpr bool EqualsIgnoringAsciiCase(std::string_view left, std::string_view right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                      [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

}  // namespace platform
