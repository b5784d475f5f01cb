/*
 * Holds one process-wide write budget set by SetWriteBudgetForTests. TakeFromWriteBudget grants
 * the smaller of the request and the remainder and subtracts it atomically, so concurrent writers
 * never overdraw it.
 */
#include "platform/write_budget.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "platform/file.h"

namespace platform {
namespace {

// -1 means no budget: writes are not limited.
std::atomic<std::int64_t> g_writeBudget{-1};

}  // namespace

std::size_t TakeFromWriteBudget(std::size_t wanted) {
    std::int64_t budget = g_writeBudget.load();
    for (;;) {
        if (budget < 0) return wanted;
        const std::int64_t granted = std::min<std::int64_t>(budget, static_cast<std::int64_t>(wanted));
        // A failed exchange reloads budget, so the loop retries against the current value.
        if (g_writeBudget.compare_exchange_weak(budget, budget - granted)) return static_cast<std::size_t>(granted);
    }
}

void SetWriteBudgetForTests(std::optional<std::uint64_t> bytes) {
    g_writeBudget.store(bytes ? static_cast<std::int64_t>(*bytes) : -1);
}

}  // namespace platform
