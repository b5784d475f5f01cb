#pragma once
// Table packs (no magic): a count N at 0 and (offset, length) pairs at 4 + 8i. In the plain form
// member 0 follows the table; in the aligned form it begins at the next multiple of 16 and
// every member but the last is padded to 16 bytes.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/byte_reader.h"
#include "engine/container_layout.h"

namespace engine {

// The recognition tests, in this order after the magics: member 0 must end before the end of
// the bytes; for the aligned form the last member must end exactly at the end.
bool RecogniseTablePack(const ByteReader& bytes, ByteOrder order);
bool RecogniseAlignedTablePack(const ByteReader& bytes, ByteOrder order);

// The members of either form; the header copy runs up to member 0.
std::optional<ContainerSplit> SplitTablePack(const ByteReader& bytes, ByteOrder order);
// Where the bytes behind the members of a plain table pack begin: behind the last byte any
// non-empty member holds (or the header). They are kept on a rebuild.
std::uint64_t TablePackTrailerStart(const ContainerSplit& split);
bool WriteTablePackTable(std::span<std::uint8_t> header, const ContainerLayout& layout, ByteOrder order);

// Zero bytes after a member of `length` bytes in the aligned form; none after the last member,
// so that the result still ends exactly where its last member ends.
std::uint64_t AlignedTablePaddingAfter(std::uint64_t length, bool isLast);

}  // namespace engine
