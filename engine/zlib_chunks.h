#pragma once
// The zlib chunk records that both chunked formats are made of: a u32 compressed length c,
// then c bytes of one zlib stream.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/byte_reader.h"

namespace engine {

inline constexpr std::uint64_t kRecordAlignment = 128;
// zlib never expands more than about 1032 to 1, so no honest container claims more plain
// bytes than this many times its own length.
inline constexpr std::uint64_t kMaxInflateRatio = 1032;

inline std::uint64_t AlignUp(std::uint64_t value, std::uint64_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

inline std::uint64_t ChunkCount(std::uint64_t total, std::uint64_t chunkSize) {
    return (total + chunkSize - 1) / chunkSize;
}

// The most plain bytes a container of `storedLength` bytes can honestly hold.
inline std::uint64_t MaxPlainBytesFor(std::uint64_t storedLength) {
    return storedLength * kMaxInflateRatio + 64;
}

enum class InflateResult {
    Ok,
    OutputFull,  // the stream holds more than `out` has room for
    Damaged,
};

// Expands one zlib stream into the start of `out`; `produced` receives the bytes written.
InflateResult InflateChunk(std::span<const std::uint8_t> stream, std::span<std::uint8_t> out,
                           std::uint64_t& produced);

// Room the records of `total` plain bytes in chunks of `chunkSize` need at worst.
std::uint64_t WorstCaseRecordBytes(std::uint64_t total, std::uint64_t chunkSize);

// Compresses `chunk` as a record at `recordStart` of `output` (its length word in `order`);
// the record's length c + 4, or nullopt when zlib failed (kCompressFailedText tells it).
std::optional<std::uint32_t> WriteCompressedRecord(std::span<const std::uint8_t> chunk,
                                                   std::span<std::uint8_t> output, std::uint64_t recordStart,
                                                   ByteOrder order);

// Compresses `plain` as `chunkCount` records of `chunkSize` plain bytes each (the last one
// shorter), the first at `firstRecord` of `output`, each 128-aligned, with each record's
// length in the u32 table at `tableOffset`; the end of the last record, or nullopt when zlib
// failed.
std::optional<std::uint64_t> WriteChunkRecords(std::span<const std::uint8_t> plain, std::uint64_t chunkSize,
                                               std::uint64_t chunkCount, std::uint64_t tableOffset,
                                               std::uint64_t firstRecord, std::span<std::uint8_t> output,
                                               ByteOrder order);

}  // namespace engine
