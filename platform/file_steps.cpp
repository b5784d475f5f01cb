/*
 * Counts steps against a process-wide limit. fetch_sub returns the old value, so with a limit of 2
 * the third CountFileStep sees 0 and exits.
 */
#include "platform/file_steps.h"

#include <atomic>
#include <cstdlib>

namespace platform {
namespace {

// -1 means no limit.
std::atomic<std::int64_t> g_stepsLeft{-1};

}  // namespace

void SetFileStepLimitForTests(std::optional<std::uint64_t> steps) {
    g_stepsLeft.store(steps ? static_cast<std::int64_t>(*steps) : -1);
}

void CountFileStep() {
    if (g_stepsLeft.load() < 0) return;
    if (g_stepsLeft.fetch_sub(1) == 0) std::_Exit(kFileStepLimitExitCode);
}

}  // namespace platform
