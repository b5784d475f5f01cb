#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Longest text, in bytes of code page 936, that ToGbkText hands out.
inline constexpr std::size_t kGbkTextLimit = 0x40000;

// The UTF-8 text in code page 936 (each caller owns its copy, so two threads never share
// one buffer); nullopt when it needs more than kGbkTextLimit bytes or cannot be converted.
std::optional<std::string> ToGbkText(std::string_view utf8);

}  // namespace engine
