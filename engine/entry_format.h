#pragma once
// Recognition of a decoded entry: which container format, if any, its bytes are.
#include <cstdint>
#include <span>

#include "engine/byte_reader.h"

namespace engine {

enum class EntryFormat : std::uint32_t {
    Other = 0,  // anything else (a ZSND sound when its first bytes say so)
    G1t = 1,
    Link = 2,
    TablePack = 3,
    G1l = 4,
    AlignedTablePack = 5,
    G1m = 6,
};

// The format of `data` by the fixed order of tests: G1T magic, "LINK", G1L magic, G1M magic,
// table pack, aligned table pack. Magics and table words are read in `order`; "LINK" as bytes.
EntryFormat DetectEntryFormat(std::span<const std::uint8_t> data, ByteOrder order);

// A ZSND sound stream: the first four bytes are "ZSND" in either byte order.
bool IsZsndStream(std::span<const std::uint8_t> data);

}  // namespace engine
