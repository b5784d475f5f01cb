#pragma once
// The rules of the go-to commands' number and of the preview's context menu.
#include <array>
#include <cstdint>
#include <string_view>

namespace workbench {

// The typed text read as C's atoi reads it: leading blanks, an optional sign, decimal digits;
// no digits give 0 and values beyond the 32-bit range the nearest end of it.
std::int32_t ReadNumber(std::string_view text);

// The number as pack or frame 1..`maximum`, taken as unsigned: 0 gives 1, and every value above
// the maximum, negative ones included, gives the maximum.
std::uint32_t ClampNumber(std::int32_t number, std::uint32_t maximum);

struct MenuItemState {
    std::uint32_t command;
    bool enabled;
};

// Every item of context menu 119 with whether it is enabled now.
std::array<MenuItemState, 15> ContextMenuStates();

}  // namespace workbench
