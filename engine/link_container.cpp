/*
 * Splits a LINK container into a header copy and member spans, using its table of absolute
 * (offset, length) pairs, and writes a rebuilt layout's pairs back into the header copy. Both
 * directions locate the table through TableOffset, which reads the word at 20 of whatever bytes
 * they are given.
 */
#include "engine/link_container.h"

namespace engine {
namespace {

constexpr std::uint64_t kCountOffset = 4;
// Zero here means the table lies at 32; otherwise this is already member 0's length in a
// table at 16.
constexpr std::uint64_t kTablePlaceWord = 20;
constexpr std::uint64_t kNearTable = 16;
constexpr std::uint64_t kFarTable = 32;
constexpr std::uint64_t kEntrySize = 8;

std::optional<std::uint64_t> TableOffset(const ByteReader& bytes, ByteOrder order) {
    const std::optional<std::uint32_t> place = bytes.U32(kTablePlaceWord, order);
    if (!place) return std::nullopt;
    return *place != 0 ? kNearTable : kFarTable;
}

}  // namespace

bool RecogniseLink(const ByteReader& bytes) { return bytes.Matches(0, "LINK"); }

std::optional<ContainerSplit> SplitLink(const ByteReader& bytes, ByteOrder order) {
    const std::optional<std::uint32_t> count = bytes.U32(kCountOffset, order);
    const std::optional<std::uint64_t> table = TableOffset(bytes, order);
    if (!count || *count == 0 || !table) return std::nullopt;
    const std::uint64_t tableEnd = *table + kEntrySize * *count;
    if (!bytes.Has(*table, kEntrySize * *count)) return std::nullopt;

    ContainerSplit split;
    // Member 0's offset is taken as the header length. With a table at 16 and 3 members the table
    // ends at 40, so member 0 must start at 40 or later.
    split.headerLength = *bytes.U32(*table, order);
    // The rebuild writes the table into the header copy, so the copy must hold all of it.
    if (split.headerLength < tableEnd) return std::nullopt;
    split.members.reserve(*count);
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::uint64_t entry = *table + kEntrySize * i;
        // Spans are kept as the table gives them, with each offset absolute within the container.
        split.members.push_back({*bytes.U32(entry, order), *bytes.U32(entry + 4, order)});
    }
    return split;
}

bool WriteLinkTable(std::span<std::uint8_t> header, const ContainerLayout& layout, ByteOrder order) {
    const std::optional<std::uint64_t> table = TableOffset(ByteReader(header), order);
    if (!table) return false;
    for (std::size_t i = 0; i < layout.members.size(); ++i) {
        const MemberSpan& member = layout.members[i];
        const std::uint64_t entry = *table + kEntrySize * i;
        // Each offset and length must fit in 32 bits; a failure part-way through leaves the
        // earlier entries already rewritten.
        if (!FitsWord(member.offset) || !FitsWord(member.length) ||
            !PutU32(header, entry, static_cast<std::uint32_t>(member.offset), order) ||
            !PutU32(header, entry + 4, static_cast<std::uint32_t>(member.length), order))
            return false;
    }
    return true;
}

}  // namespace engine
