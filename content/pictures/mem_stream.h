#pragma once
// The growable memory stream that the picture writers encode a file into: the PNG, JPEG and
// WebP writers append through MemStreamWrite, the TIFF writer also seeks, tells and reads back
// (the handle is the MemStream).
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/failure.h"

namespace content {

struct MemStream {
    std::int32_t size = 0;      // bytes written so far: the highest position reached
    std::int32_t capacity = 0;  // bytes allocated
    std::int32_t position = 0;
    std::vector<std::uint8_t> data;  // `capacity` bytes; never-written bytes are zero
    // Set when memory ran out for a larger capacity: the allocation failure of that size.
    std::optional<engine::Failure> growthFailure;
};

inline constexpr std::int32_t kMemStreamFirstCapacity = 4096;
inline constexpr std::int32_t kMemStreamMaxCapacity = 0x7FFFFFFF;

// Copies whole items from the position while one still fits before the size; when less than
// one item remains the position moves to the size. Returns the items copied.
unsigned MemStreamRead(void* buffer, unsigned itemSize, unsigned count, void* stream);
// Writes at the position, growing the capacity (4096 first, then doubling, at last 0x7FFFFFFF)
// while position + bytes >= capacity. Returns `count`, or 0 (stream unchanged) when it cannot grow.
unsigned MemStreamWrite(const void* buffer, unsigned itemSize, unsigned count, void* stream);
// Origin 1 counts from the position, 2 from the size, anything else from the start. A target
// before the start (or past what the fields can hold) gives -1 and keeps the position.
int MemStreamSeek(void* stream, long offset, int origin);
long MemStreamTell(void* stream);

// The bytes written, the stream's buffer cut to its size.
std::vector<std::uint8_t> TakeMemStreamBytes(MemStream& stream);

}  // namespace content
