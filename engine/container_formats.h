#pragma once
// The split and the rebuild of every container format, chosen by format or node kind, with the
// checks that all formats share.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/container_layout.h"
#include "engine/pack_tree.h"

namespace engine {

// The header length and members of a container of `format`, or nullopt when its counts,
// offsets or lengths do not fit `data` (it then stays one raw leaf). Every member lies behind
// the header copy and inside the data, their lengths add up to no more than the data behind the
// header, and there are at most kMaxMembers of them.
std::optional<ContainerSplit> SplitContainer(EntryFormat format, std::span<const std::uint8_t> data, ByteOrder order);

// Members of `memberLengths` laid back to back after a header copy of `headerLength` bytes,
// with the padding the kind asks for.
ContainerLayout LayOutMembers(PackNodeKind kind, std::uint64_t headerLength, std::span<const std::uint64_t> memberLengths);
// The zero bytes that follow member `index` of `count` in that layout.
std::uint64_t PaddingAfterMember(PackNodeKind kind, std::size_t index, std::size_t count, std::uint64_t length);

// Writes the layout's offsets, lengths and total into a copy of the header; false when a value
// does not fit its 32-bit field or the header is not of the kind's shape.
bool WriteContainerTable(PackNodeKind kind, std::span<std::uint8_t> header, const ContainerLayout& layout, ByteOrder order);

}  // namespace engine
