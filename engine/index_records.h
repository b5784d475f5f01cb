#pragma once
// The rules every reader of "LINKDATA.IDX" shares: how many records a file holds, how a record
// is decoded, which record opens a new part, and how record 0 tells the archive's byte order.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/archive_index.h"
#include "engine/byte_reader.h"

namespace engine {

// Record 0's decoded size above this, read little-endian, marks a big-endian archive.
inline constexpr std::uint64_t kBigEndianThreshold = 0x100000000ull;

// The whole records after the header of an index file of `fileLength` bytes.
constexpr std::uint64_t IndexRecordCount(std::uint64_t fileLength) {
    return fileLength < kIndexHeaderSize + kIndexRecordSize
               ? 0
               : (fileLength - kIndexHeaderSize) / kIndexRecordSize;
}

// Where each field lies within its record.
inline constexpr std::uint64_t kRecordOffsetField = 0;
inline constexpr std::uint64_t kRecordDecodedSizeField = 8;
inline constexpr std::uint64_t kRecordStoredSizeField = 16;
inline constexpr std::uint64_t kRecordPreservedField = 24;

// The record that starts at byte `at` of `bytes`, its fields in byte order `order`; nullopt when
// the bytes end within it.
inline std::optional<IndexEntry> DecodeIndexRecord(const ByteReader& bytes, std::uint64_t at,
                                                   ByteOrder order) {
    const std::optional<std::span<const std::uint8_t>> record = bytes.Slice(at, kIndexRecordSize);
    if (!record) return std::nullopt;
    const ByteReader fields(*record);
    return IndexEntry{*fields.U64(kRecordOffsetField, order), *fields.U64(kRecordDecodedSizeField, order),
                      *fields.U64(kRecordStoredSizeField, order), *fields.U64(kRecordPreservedField, order)};
}

// Record i (from 0) starts a new part: offset 0 again after the first record, with a size.
constexpr bool OpensNewPart(std::uint64_t i, const IndexEntry& entry) {
    return i > 0 && entry.offset == 0 && entry.decodedSize != 0;
}

// The archive's byte order from record 0's decoded size as read little-endian.
constexpr ByteOrder IndexByteOrder(std::uint64_t firstDecodedSizeReadLittleEndian) {
    return firstDecodedSizeReadLittleEndian > kBigEndianThreshold ? ByteOrder::Big : ByteOrder::Little;
}

}  // namespace engine
