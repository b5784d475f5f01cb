#pragma once
// The LINK container: "LINK", a count at 4 and a table of (offset, length) pairs at 16 when the
// word at 20 is not 0, else at 32.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/byte_reader.h"
#include "engine/container_layout.h"

namespace engine {

bool RecogniseLink(const ByteReader& bytes);
std::optional<ContainerSplit> SplitLink(const ByteReader& bytes, ByteOrder order);
// Writes the new table into the header copy, at the place the header copy itself names.
bool WriteLinkTable(std::span<std::uint8_t> header, const ContainerLayout& layout, ByteOrder order);

}  // namespace engine
