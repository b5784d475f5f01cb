#pragma once
// Buffers for pack data. A request that cannot be had gives its failure, for the caller that
// decides to show in the allocation-failure box, so that every caller can stop cleanly.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/failure.h"

namespace engine {

using ByteBuffer = std::vector<std::uint8_t>;
// Bytes a call gave (none when it failed) and the boxes to show for them in their order.
using ReportedBytes = Reported<std::optional<ByteBuffer>>;

// A zero-filled buffer of `size` bytes, or the allocation failure for its caller to show.
Expected<ByteBuffer> AllocateBuffer(std::uint64_t size);

// The text of the allocation-failure box for a request of `size` bytes.
std::string AllocFailureText(std::uint64_t size);
// The failure of a request of `size` bytes, for the allocation-failure box.
Failure AllocationFailureOf(std::uint64_t size);

// Tests: requests above `limit` bytes fail as if memory ran out; nullopt lifts the limit.
void SetAllocationLimitForTests(std::optional<std::uint64_t> limit);

}  // namespace engine
