#pragma once
// The G1T texture container: "GT1G", a count at 16 and an offset table at 28 + 4N whose entries
// are relative to the table's own start.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/byte_reader.h"
#include "engine/container_layout.h"

namespace engine {

bool RecogniseG1t(const ByteReader& bytes, ByteOrder order);
// The textures, each from its table entry to the next (the last to the end of the bytes).
std::optional<ContainerSplit> SplitG1t(const ByteReader& bytes, ByteOrder order);
// Writes the new offsets and the total length into the header copy.
bool WriteG1tTable(std::span<std::uint8_t> header, const ContainerLayout& layout, ByteOrder order);

}  // namespace engine
