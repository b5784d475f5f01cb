/*
 * Recognises and splits table packs, which have no magic: a 32-bit count at offset 0 followed by
 * one 8-byte (offset, length) pair per member. The plain test requires member 0 to start right
 * after the table and end before the last byte. The aligned test requires member 0 to start at the
 * next multiple of 16 and the last member to end exactly at the end. Splitting yields the member
 * spans, with member 0's offset as the header length.
 */
#include "engine/table_packs.h"

#include <algorithm>

namespace engine {
namespace {

// Counts from 1 to 65535 are accepted.
constexpr std::uint64_t kMaxCount = 0xFFFF;
constexpr std::uint64_t kEntrySize = 8;
constexpr std::uint64_t kAlignment = 16;

// For member i the offset is at 4 + 8i and the length at 8 + 8i; OffsetField(N) is also where a
// table of N members ends.
std::uint64_t OffsetField(std::uint64_t i) { return 4 + kEntrySize * i; }
std::uint64_t LengthField(std::uint64_t i) { return 8 + kEntrySize * i; }

std::optional<std::uint64_t> Count(const ByteReader& bytes, ByteOrder order) {
    const std::optional<std::uint32_t> count = bytes.U32(0, order);
    // A missing, zero or larger count rejects the bytes as a table pack.
    if (!count || *count == 0 || *count > kMaxCount) return std::nullopt;
    return *count;
}

}  // namespace

bool RecogniseTablePack(const ByteReader& bytes, ByteOrder order) {
    const std::optional<std::uint64_t> count = Count(bytes, order);
    if (!count) return false;
    // Example: count 3 gives a table end of 28, so member 0 must start at 28.
    const std::uint64_t tableEnd = OffsetField(*count);
    const std::optional<std::uint32_t> first = bytes.U32(OffsetField(0), order);
    const std::optional<std::uint32_t> firstLength = bytes.U32(LengthField(0), order);
    // The strict < requires at least one byte beyond member 0.
    return tableEnd < bytes.Size() && first == tableEnd && firstLength &&
           std::uint64_t{*firstLength} + *first < bytes.Size();
}

bool RecogniseAlignedTablePack(const ByteReader& bytes, ByteOrder order) {
    const std::optional<std::uint64_t> count = Count(bytes, order);
    if (!count) return false;
    // 4 + 8N is never a multiple of 16, so this is always the next multiple above the table: count
    // 3 gives 28, rounded to 32.
    const std::uint64_t alignedEnd = (OffsetField(*count) & ~(kAlignment - 1)) + kAlignment;
    const std::optional<std::uint32_t> first = bytes.U32(OffsetField(0), order);
    const std::optional<std::uint32_t> last = bytes.U32(OffsetField(*count - 1), order);
    const std::optional<std::uint32_t> lastLength = bytes.U32(LengthField(*count - 1), order);
    // Example: 3 members ending at offset 200 + length 56 fit only a 256-byte input.
    return alignedEnd < bytes.Size() && first == alignedEnd && last && lastLength &&
           std::uint64_t{*last} + *lastLength == bytes.Size();
}

std::optional<ContainerSplit> SplitTablePack(const ByteReader& bytes, ByteOrder order) {
    const std::optional<std::uint64_t> count = Count(bytes, order);
    // The whole table is checked to lie within the bytes, which makes every dereference below
    // safe.
    if (!count || !bytes.Has(OffsetField(0), kEntrySize * *count)) return std::nullopt;
    ContainerSplit split;
    split.headerLength = *bytes.U32(OffsetField(0), order);
    // A header shorter than the table would let member 0 overlap it.
    if (split.headerLength < OffsetField(*count)) return std::nullopt;
    split.members.reserve(*count);
    for (std::uint64_t i = 0; i < *count; ++i)
        split.members.push_back({*bytes.U32(OffsetField(i), order), *bytes.U32(LengthField(i), order)});
    return split;
}

std::uint64_t TablePackTrailerStart(const ContainerSplit& split) {
    std::uint64_t start = split.headerLength;
    for (const MemberSpan& member : split.members)
        if (member.length != 0) start = std::max(start, member.offset + member.length);
    return start;
}

bool WriteTablePackTable(std::span<std::uint8_t> header, const ContainerLayout& layout, ByteOrder order) {
    for (std::size_t i = 0; i < layout.members.size(); ++i) {
        const MemberSpan& member = layout.members[i];
        // Stops at the first member whose offset or length exceeds 32 bits or does not fit in
        // `header`; entries already written stay. The count word is not written here.
        if (!FitsWord(member.offset) || !FitsWord(member.length) ||
            !PutU32(header, OffsetField(i), static_cast<std::uint32_t>(member.offset), order) ||
            !PutU32(header, LengthField(i), static_cast<std::uint32_t>(member.length), order))
            return false;
    }
    return true;
}

std::uint64_t AlignedTablePaddingAfter(std::uint64_t length, bool isLast) {
    if (isLast) return 0;
    // Example: length 20 gives 12; length 32 gives 0.
    return (kAlignment - length % kAlignment) % kAlignment;
}

}  // namespace engine
