/*
 * Builds the mip chain by repeated halving. BuildMipChain keeps the top image and keeps appending
 * HalveWithBoxFilter of the last level. Each halving averages 2 x 2 source pixels into one,
 * reading a pixel twice along any side of 1.
 */
#include "plugins/texconv/mip_chain.h"

#include <algorithm>

namespace texconv {

RgbaImage HalveWithBoxFilter(const RgbaImage& image) {
    // Odd sides drop their last row or column: a width of 5 gives 2, which reads columns 0 to 3
    // and never column 4.
    RgbaImage half{std::max(1, image.width / 2), std::max(1, image.height / 2), {}};
    half.rgba.resize(static_cast<std::size_t>(half.width) * half.height * 4);
    const int stepX = image.width > 1 ? 2 : 1;
    const int stepY = image.height > 1 ? 2 : 1;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    // On a side of 1 the offset is zero, so `below` or the beside pixel is the same pixel as
    // `above`.
    const std::size_t belowOffset = stepY == 2 ? rowBytes : 0;
    const std::size_t besideOffset = stepX == 2 ? 4 : 0;
    std::uint8_t* out = half.rgba.data();
    for (int y = 0; y < half.height; ++y) {
        const std::uint8_t* above = image.rgba.data() + static_cast<std::size_t>(y) * stepY * rowBytes;
        const std::uint8_t* below = above + belowOffset;
        for (int x = 0; x < half.width; ++x, out += 4, above += 4 * stepX, below += 4 * stepX)
            for (int ch = 0; ch < 4; ++ch) {
                // A side of 1 reads its pixel twice, so the rounded mean of four serves every case.
                const int sum = above[ch] + above[ch + besideOffset] + below[ch] + below[ch + besideOffset];
                // Adding 2 rounds to nearest with halves going up: a sum of 10 gives 3.
                out[ch] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
    }
    return half;
}

std::vector<RgbaImage> BuildMipChain(RgbaImage top) {
    std::vector<RgbaImage> chain;
    chain.push_back(std::move(top));
    // Stops once both sides are 1. An 8 x 2 top gives 4 x 1, then 2 x 1, then 1 x 1, four levels
    // in all.
    while (chain.back().width > 1 || chain.back().height > 1)
        chain.push_back(HalveWithBoxFilter(chain.back()));
    return chain;
}

}  // namespace texconv
