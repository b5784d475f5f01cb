#pragma once
// How the tree window marks its selected item: black text on a light violet-blue ground, and
// while another window has the keyboard focus a blue one-pixel frame around the text as well.
#include <cstdint>

namespace workbench {

struct TreeColour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

inline constexpr TreeColour kSelectedItemBackground{160, 160, 240};
inline constexpr TreeColour kSelectedItemText{0, 0, 0};
inline constexpr TreeColour kUnfocusedSelectionFrame{0, 0, 255};

}  // namespace workbench
