/*
 * Routes container splits and header rewrites to each format by kind, and checks every split
 * against shared bounds. A rebuild calls LayOutMembers, which places members back to back with
 * PaddingAfterMember's padding, and then WriteContainerTable on the header copy.
 */
#include "engine/container_formats.h"

#include "engine/g1l_container.h"
#include "engine/g1t_container.h"
#include "engine/link_container.h"
#include "engine/table_packs.h"

namespace engine {
namespace {

// G1m and Other have no splitter here, so they yield nullopt and the entry stays one raw leaf.
std::optional<ContainerSplit> SplitByFormat(EntryFormat format, const ByteReader& bytes, ByteOrder order) {
    switch (format) {
        case EntryFormat::G1t: return SplitG1t(bytes, order);
        case EntryFormat::Link: return SplitLink(bytes, order);
        case EntryFormat::TablePack:
        case EntryFormat::AlignedTablePack: return SplitTablePack(bytes, order);
        case EntryFormat::G1l: return SplitG1l(bytes, order);
        case EntryFormat::G1m:
        case EntryFormat::Other: break;
    }
    return std::nullopt;
}

// The members must lie behind the header copy and inside the data. Their lengths together may
// not exceed the data behind the header, which keeps a crafted table from multiplying memory.
bool MembersFit(const ContainerSplit& split, std::uint64_t size) {
    // A header copy longer than the data, or too many members, fails before any member is read.
    if (split.headerLength > size || split.members.size() > kMaxMembers) return false;
    std::uint64_t sum = 0;
    for (const MemberSpan& member : split.members) {
        if (member.offset < split.headerLength || member.offset > size || member.length > size - member.offset)
            return false;
        sum += member.length;
        // Example: size 100, header 16, members {16,40} and {56,44} sum to 84, exactly the bytes
        // behind the header, and pass; two members both {16,50} sum to 100 and fail.
        if (sum > size - split.headerLength) return false;
    }
    return true;
}

}  // namespace

std::optional<ContainerSplit> SplitContainer(EntryFormat format, std::span<const std::uint8_t> data, ByteOrder order) {
    const ByteReader bytes(data);
    std::optional<ContainerSplit> split = SplitByFormat(format, bytes, order);
    if (!split || !MembersFit(*split, bytes.Size())) return std::nullopt;
    return split;
}

std::uint64_t PaddingAfterMember(PackNodeKind kind, std::size_t index, std::size_t count, std::uint64_t length) {
    // Only aligned table packs pad, and the helper is told whether this member is the last.
    if (kind != PackNodeKind::AlignedTablePack) return 0;
    return AlignedTablePaddingAfter(length, index + 1 == count);
}

ContainerLayout LayOutMembers(PackNodeKind kind, std::uint64_t headerLength, std::span<const std::uint64_t> memberLengths) {
    ContainerLayout layout;
    layout.members.reserve(memberLengths.size());
    std::uint64_t position = headerLength;
    for (std::size_t i = 0; i < memberLengths.size(); ++i) {
        layout.members.push_back({position, memberLengths[i]});
        // Example without padding: header 16 and lengths {10,20} give members at 16 and 26, and a
        // total of 46.
        position += memberLengths[i] + PaddingAfterMember(kind, i, memberLengths.size(), memberLengths[i]);
    }
    layout.total = position;
    return layout;
}

// G1L rewrites only its total, because its one stream always sits at offset 28; any other kind
// returns false.
bool WriteContainerTable(PackNodeKind kind, std::span<std::uint8_t> header, const ContainerLayout& layout, ByteOrder order) {
    switch (kind) {
        case PackNodeKind::G1tContainer: return WriteG1tTable(header, layout, order);
        case PackNodeKind::LinkContainer: return WriteLinkTable(header, layout, order);
        case PackNodeKind::TablePack:
        case PackNodeKind::AlignedTablePack: return WriteTablePackTable(header, layout, order);
        case PackNodeKind::G1lContainer: return WriteG1lTotal(header, layout, order);
        default: return false;
    }
}

}  // namespace engine
