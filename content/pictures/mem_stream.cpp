/*
 * Keeps a MemStream, a growable byte buffer with a size, a capacity and a position, behind the
 * read, write, seek and tell callbacks that the encoding libraries call with an opaque handle.
 * Writes grow the buffer by doubling. A failed growth is recorded in the stream, so the caller can
 * report it after the library gives up. TakeMemStreamBytes ends an encoding: it hands over the
 * written bytes and leaves the stream empty.
 */
#include "content/pictures/mem_stream.h"

#include <algorithm>
#include <cstring>

#include "engine/alloc_or_warn.h"

namespace content {
namespace {

// Each callback's handle is the MemStream pointer that the library passes back as void*.
MemStream& StreamOf(void* handle) { return *static_cast<MemStream*>(handle); }

std::int64_t GrownCapacity(std::int64_t capacity) {
    if (capacity == 0) return kMemStreamFirstCapacity;
    // Doubling from 4096 reaches 0x40000000 after 18 steps; at that bit the next step goes to
    // kMemStreamMaxCapacity rather than doubling past what int32 holds.
    if (capacity & 0x40000000) return kMemStreamMaxCapacity;
    return capacity * 2;
}

}  // namespace

unsigned MemStreamRead(void* buffer, unsigned itemSize, unsigned count, void* handle) {
    MemStream& stream = StreamOf(handle);
    if (count == 0 || itemSize == 0) return 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    unsigned copied = 0;
    while (copied < count) {
        // A partial trailing item is not copied: with size 10, position 8 and itemSize 4, the read
        // stops and the position lands at 10.
        if (std::int64_t{stream.size} - stream.position < std::int64_t{itemSize}) {
            stream.position = stream.size;
            break;
        }
        std::memcpy(out + std::size_t{copied} * itemSize, stream.data.data() + stream.position, itemSize);
        stream.position += static_cast<std::int32_t>(itemSize);
        ++copied;
    }
    return copied;
}

unsigned MemStreamWrite(const void* buffer, unsigned itemSize, unsigned count, void* handle) {
    MemStream& stream = StreamOf(handle);
    const std::int64_t bytes = std::int64_t{itemSize} * count;
    std::int64_t capacity = stream.capacity;
    // Because of >=, a write ending exactly at the capacity still grows it: position 4000 plus 96
    // bytes gives 4096, so 4096 becomes 8192.
    while (stream.position + bytes >= capacity) {
        // Already at the largest capacity with no room left: nothing is written and the position
        // stays.
        if (capacity == kMemStreamMaxCapacity) return 0;
        capacity = GrownCapacity(capacity);
    }
    if (capacity != stream.capacity) {
        engine::Expected<engine::ByteBuffer> grown = engine::AllocateBuffer(static_cast<std::uint64_t>(capacity));
        if (!grown) {
            // The library sees only 0 items; the recorded failure tells the caller why.
            stream.growthFailure = grown.Error();
            return 0;
        }
        // Only the written bytes are copied into the new buffer.
        std::copy_n(stream.data.begin(), stream.size, grown->begin());
        stream.data = std::move(*grown);
        stream.capacity = static_cast<std::int32_t>(capacity);
    }
    if (bytes > 0) std::memcpy(stream.data.data() + stream.position, buffer, static_cast<std::size_t>(bytes));
    stream.position += static_cast<std::int32_t>(bytes);
    // A write after a seek back leaves the size as it was; a write past the size extends it.
    stream.size = std::max(stream.size, stream.position);
    return count;
}

int MemStreamSeek(void* handle, long offset, int origin) {
    MemStream& stream = StreamOf(handle);
    // The offset is bounded first, so base + offset cannot overflow before the target check.
    if (offset > kMemStreamMaxCapacity || offset < -std::int64_t{kMemStreamMaxCapacity}) return -1;
    const std::int64_t base = origin == 1 ? stream.position : origin == 2 ? stream.size : 0;
    const std::int64_t target = base + offset;
    if (target < 0 || target > kMemStreamMaxCapacity) return -1;
    stream.position = static_cast<std::int32_t>(target);
    return 0;
}

// The position, not the size: after a seek back the two differ.
long MemStreamTell(void* handle) { return StreamOf(handle).position; }

std::vector<std::uint8_t> TakeMemStreamBytes(MemStream& stream) {
    std::vector<std::uint8_t> bytes = std::move(stream.data);
    bytes.resize(static_cast<std::size_t>(stream.size));
    // Resetting every field lets the stream take a new encoding from empty.
    stream = MemStream{};
    return bytes;
}

}  // namespace content
