/*
 * Allocates zero-filled byte buffers. A request that cannot be met, whether over the test limit,
 * beyond size_t or refused by the allocator, becomes the allocation failure, whose detail is the
 * size in hex.
 */
#include "engine/alloc_or_warn.h"

#include <atomic>
#include <cstdio>
#include <new>
#include <stdexcept>

namespace engine {
namespace {

std::atomic<std::uint64_t> g_allocationLimit{UINT64_MAX};

}  // namespace

Failure AllocationFailureOf(std::uint64_t size) {
    char hex[32];
    // Upper-case hex, padded to at least 8 digits: 4096 gives "00001000".
    std::snprintf(hex, sizeof hex, "%.8llX", static_cast<unsigned long long>(size));
    return {FailureBox::AllocationFailure, "申请虚拟内存出错！\r\n申请大小：", hex};
}

std::string AllocFailureText(std::uint64_t size) {
    const Failure failure = AllocationFailureOf(size);
    return std::string(failure.text) + failure.detail;
}

Expected<ByteBuffer> AllocateBuffer(std::uint64_t size) {
    try {
        // Sizes beyond SIZE_MAX are refused before the cast, so they are never truncated. Sizes
        // over the limit share the same catch.
        if (size > g_allocationLimit.load() || size > SIZE_MAX) throw std::bad_alloc();
        return ByteBuffer(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return AllocationFailureOf(size);
}

void SetAllocationLimitForTests(std::optional<std::uint64_t> limit) {
    g_allocationLimit.store(limit.value_or(UINT64_MAX));
}

}  // namespace engine
