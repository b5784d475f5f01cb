/*
 * Splits a G1T container into a header copy and one span per texture using its offset table, and
 * writes a rebuilt layout's offsets and total length back into a header copy. Table entries are
 * relative to the table start, so SplitG1t adds the table start to each entry and WriteG1tTable
 * subtracts it again.
 */
#include "engine/g1t_container.h"

namespace engine {
namespace {

constexpr std::uint32_t kMagic = 0x47315447;  // "GT1G" read little-endian
constexpr std::uint64_t kTotalLengthOffset = 8;
constexpr std::uint64_t kCountOffset = 16;
constexpr std::uint64_t kTableBeforeEntries = 28;  // the table starts at 28 + 4N

std::uint64_t TableStart(std::uint64_t count) { return kTableBeforeEntries + 4 * count; }

}  // namespace

bool RecogniseG1t(const ByteReader& bytes, ByteOrder order) { return bytes.U32(0, order) == kMagic; }

std::optional<ContainerSplit> SplitG1t(const ByteReader& bytes, ByteOrder order) {
    const std::optional<std::uint32_t> count = bytes.U32(kCountOffset, order);
    if (!count || *count == 0) return std::nullopt;
    const std::uint64_t table = TableStart(*count);
    if (!bytes.Has(table, 4ull * *count)) return std::nullopt;

    ContainerSplit split;
    const std::uint64_t first = *bytes.U32(table, order);
    // The offset table belongs to the header copy, so texture 0 cannot begin inside it.
    if (first < 4ull * *count) return std::nullopt;
    // The header copy runs up to texture 0. For example, N = 2 puts the table at 36, and a first
    // entry of 8 makes the header 44 bytes: the header words plus the table.
    split.headerLength = table + first;
    split.members.reserve(*count);
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::uint64_t start = table + *bytes.U32(table + 4ull * i, order);
        // Each texture ends where the next begins, and the last runs to the end of the bytes, so
        // entries must not decrease; an entry that is out of order or out of range rejects the
        // whole split.
        const std::uint64_t end = i + 1 < *count ? table + *bytes.U32(table + 4ull * (i + 1), order) : bytes.Size();
        if (end < start || end > bytes.Size()) return std::nullopt;
        split.members.push_back({start, end - start});
    }
    return split;
}

bool WriteG1tTable(std::span<std::uint8_t> header, const ContainerLayout& layout, ByteOrder order) {
    const std::uint64_t table = TableStart(layout.members.size());
    if (!FitsWord(layout.total) || !PutU32(header, kTotalLengthOffset, static_cast<std::uint32_t>(layout.total), order))
        return false;
    for (std::size_t i = 0; i < layout.members.size(); ++i) {
        // Offsets below the table start are rejected in the condition below before this difference
        // is used.
        const std::uint64_t relative = layout.members[i].offset - table;
        if (layout.members[i].offset < table || !FitsWord(relative) ||
            !PutU32(header, table + 4 * i, static_cast<std::uint32_t>(relative), order))
            return false;
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> G1tHeaderOfOneMember(std::span<const std::uint8_t> header,
                                                              std::size_t member, ByteOrder order) {
    const ByteReader bytes(header);
    const std::optional<std::uint32_t> count = bytes.U32(kCountOffset, order);
    // This is the word before the table that belongs to `member`; for member 2 it is bytes 36 to
    // 40.
    const std::uint64_t word = kTableBeforeEntries + 4ull * member;
    if (!count || member >= *count || header.size() < TableStart(*count)) return std::nullopt;
    std::vector<std::uint8_t> one(header.begin(), header.begin() + kTableBeforeEntries);
    one.insert(one.end(), header.begin() + word, header.begin() + word + 4);
    // The result is 36 bytes: 28 header bytes, the member's word and a zeroed table entry for
    // WriteG1tTable to fill. The total length at 8 still holds the old container's value.
    one.resize(TableStart(1) + 4);
    PutU32(one, kCountOffset, 1, order);
    return one;
}

}  // namespace engine
