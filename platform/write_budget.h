#pragma once
// The test write budget behind SetWriteBudgetForTests, shared by each platform's File::WriteAt.
#include <cstddef>

namespace platform {

// How many of `wanted` bytes the budget still allows (all of them without a budget); takes them.
std::size_t TakeFromWriteBudget(std::size_t wanted);

}  // namespace platform
