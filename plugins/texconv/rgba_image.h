#pragma once
// A picture as the block compressor takes it: R, G, B, A bytes per pixel, rows top to bottom.
#include <cstdint>
#include <vector>

namespace texconv {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

}  // namespace texconv
