#pragma once
// The rules of the go-to commands' number.
#include <cstdint>
#include <string_view>

namespace workbench {

// The typed text read as C's atoi reads it: leading blanks, an optional sign, decimal digits;
// no digits give 0 and values beyond the 32-bit range the nearest end of it.
std::int32_t ReadNumber(std::string_view text);

// The number as pack or frame 1..`maximum`, taken as unsigned: 0 gives 1, and every value above
// the maximum, negative ones included, gives the maximum.
std::uint32_t ClampNumber(std::int32_t number, std::uint32_t maximum);

}  // namespace workbench
