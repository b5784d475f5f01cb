/*
 * Reads, rewrites and creates the 28-byte G1L header, whose one stream follows it directly. A
 * split is accepted only when the header gives 28 as both its own length and its stream's offset,
 * so a rebuild can reuse the header copy and change only the total length.
 */
#include "engine/g1l_container.h"

namespace engine {
namespace {

constexpr std::uint32_t kMagic = 0x47314C5F;  // "_L1G" read little-endian
constexpr std::uint32_t kVersion = 0x30303030;  // "0000"
constexpr std::uint64_t kVersionOffset = 4;
constexpr std::uint64_t kTotalLengthOffset = 8;
constexpr std::uint64_t kHeaderLengthOffset = 12;
constexpr std::uint64_t kStreamCountOffset = 20;
constexpr std::uint64_t kStreamOffsetOffset = 24;

}  // namespace

// Only the magic word is checked, not the version.
bool RecogniseG1l(const ByteReader& bytes, ByteOrder order) { return bytes.U32(0, order) == kMagic; }

std::optional<ContainerSplit> SplitG1l(const ByteReader& bytes, ByteOrder order) {
    const std::optional<std::uint32_t> total = bytes.U32(kTotalLengthOffset, order);
    const std::optional<std::uint32_t> headerLength = bytes.U32(kHeaderLengthOffset, order);
    const std::optional<std::uint32_t> streamOffset = bytes.U32(kStreamOffsetOffset, order);
    // The stream length is counted from a 28-byte header and the rebuild puts the stream right
    // after the header copy; any other header length or offset would not read back the same.
    if (!total || *total < kG1lHeaderLength || headerLength != kG1lHeaderLength || streamOffset != kG1lHeaderLength)
        return std::nullopt;
    ContainerSplit split;
    split.headerLength = kG1lHeaderLength;
    // Example: a total of 1028 gives one member of 1000 bytes at offset 28.
    split.members.push_back({kG1lHeaderLength, *total - kG1lHeaderLength});
    return split;
}

bool WriteG1lTotal(std::span<std::uint8_t> header, const ContainerLayout& layout, ByteOrder order) {
    // A total over 32 bits is refused before the header is touched.
    return FitsWord(layout.total) &&
           PutU32(header, kTotalLengthOffset, static_cast<std::uint32_t>(layout.total), order);
}

std::array<std::uint8_t, kG1lHeaderLength> NewG1lFileHeader(std::uint32_t totalLength) {
    // Value-initialised, so the word at offset 16 stays 0.
    std::array<std::uint8_t, kG1lHeaderLength> header{};
    PutU32(header, 0, kMagic, ByteOrder::Little);
    PutU32(header, kVersionOffset, kVersion, ByteOrder::Little);
    PutU32(header, kTotalLengthOffset, totalLength, ByteOrder::Little);
    PutU32(header, kHeaderLengthOffset, kG1lHeaderLength, ByteOrder::Little);
    PutU32(header, kStreamCountOffset, 1, ByteOrder::Little);
    PutU32(header, kStreamOffsetOffset, kG1lHeaderLength, ByteOrder::Little);
    return header;
}

}  // namespace engine
