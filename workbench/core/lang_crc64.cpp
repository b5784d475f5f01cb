/*
 * Computes a table-driven 64-bit CRC over raw bytes or UTF-16 text, one table lookup per byte.
 * Both overloads share Step and a table built at compile time.
 */
#include "workbench/core/lang_crc64.h"

#include <array>

namespace workbench {
namespace {

constexpr std::uint64_t kReflectedPolynomial = 0x95AC9329AC4BC9B5ULL;

constexpr std::array<std::uint64_t, 256> MakeTable() {
    std::array<std::uint64_t, 256> table{};
    for (std::uint64_t i = 0; i < 256; ++i) {
        std::uint64_t crc = i;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ kReflectedPolynomial : crc >> 1;
        table[i] = crc;
    }
    return table;
}

constexpr std::array<std::uint64_t, 256> kTable = MakeTable();

std::uint64_t Step(std::uint64_t crc, std::uint8_t byte) { return (crc >> 8) ^ kTable[(crc ^ byte) & 0xFF]; }

}  // namespace

std::uint64_t LangCrc64(std::span<const std::uint8_t> bytes) {
    std::uint64_t crc = ~0ULL;
    for (std::uint8_t byte : bytes) crc = Step(crc, byte);
    return crc;
}

std::uint64_t LangCrc64(std::u16string_view text) {
    std::uint64_t crc = ~0ULL;
    for (char16_t unit : text) {
        // Feeding the low byte first makes this equal to the byte overload over the text's
        // UTF-16LE bytes. Empty input returns all ones.
        crc = Step(crc, static_cast<std::uint8_t>(unit & 0xFF));
        crc = Step(crc, static_cast<std::uint8_t>(unit >> 8));
    }
    return crc;
}

}  // namespace workbench
