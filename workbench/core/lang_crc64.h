#pragma once
// The 64-bit check of the language table's source texts: the Jones polynomial, reflected,
// started from all ones and without a final XOR.
#include <cstdint>
#include <span>
#include <string_view>

namespace workbench {

std::uint64_t LangCrc64(std::span<const std::uint8_t> bytes);
// Over the text's UTF-16LE code units, low byte first, without a terminator.
std::uint64_t LangCrc64(std::u16string_view text);

}  // namespace workbench
