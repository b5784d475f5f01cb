#pragma once
// The G1L sound container: a 28-byte header ("_L1G", "0000", total length, header length 28,
// 0, stream count 1, stream offset 28) and the one stream behind it.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/byte_reader.h"
#include "engine/container_layout.h"

namespace engine {

inline constexpr std::uint64_t kG1lHeaderLength = 28;

bool RecogniseG1l(const ByteReader& bytes, ByteOrder order);
// The stream: (total length - 28) bytes from the stream offset.
std::optional<ContainerSplit> SplitG1l(const ByteReader& bytes, ByteOrder order);
// Writes the new total length into the header copy.
bool WriteG1lTotal(std::span<std::uint8_t> header, const ContainerLayout& layout, ByteOrder order);
// The header of a new ".g1l" file of `totalLength` bytes whose one stream follows it, in the
// little-endian order every such file has.
std::array<std::uint8_t, kG1lHeaderLength> NewG1lFileHeader(std::uint32_t totalLength);

}  // namespace engine
