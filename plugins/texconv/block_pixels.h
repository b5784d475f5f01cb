#pragma once
// One 4 x 4 block as the block encoders take it: pixel n (row n / 4, column n % 4) as R, G, B, A,
// with the pixels that lie outside the picture (at its right and bottom edges) left out.
#include <array>
#include <cstdint>

namespace texconv {

struct BlockPixels {
    std::array<std::uint8_t, 64> rgba{};
    std::uint16_t present = 0xFFFF;  // bit n set when pixel n lies inside the picture
};

}  // namespace texconv
