#pragma once
// The G1T texture container: "GT1G", a count at 16 and an offset table at 28 + 4N whose entries
// are relative to the table's own start.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/byte_reader.h"
#include "engine/container_layout.h"

namespace engine {

bool RecogniseG1t(const ByteReader& bytes, ByteOrder order);
// The textures, each from its table entry to the next (the last to the end of the bytes).
std::optional<ContainerSplit> SplitG1t(const ByteReader& bytes, ByteOrder order);
// Writes the new offsets and the total length into the header copy.
bool WriteG1tTable(std::span<std::uint8_t> header, const ContainerLayout& layout, ByteOrder order);
// The header copy of a G1T that holds member `member` of the container whose header copy is
// `header` and nothing else: count 1, that member's word before the table, one table entry
// (written by the rebuild). nullopt when `header` is no G1T header with such a member.
std::optional<std::vector<std::uint8_t>> G1tHeaderOfOneMember(std::span<const std::uint8_t> header,
                                                              std::size_t member, ByteOrder order);

}  // namespace engine
