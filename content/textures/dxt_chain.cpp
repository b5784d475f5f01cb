/*
 * Sums the bytes of each mip level of a DXT chain, halving each side per level.
 */
#include "content/textures/dxt_chain.h"

#include <algorithm>

namespace content {

std::uint64_t GetDxtChainSize(std::uint32_t width, std::uint32_t height, int mipCount, int mode) {
    std::uint64_t size = 0;
    std::uint64_t w = width;
    std::uint64_t h = height;
    // A mipCount of 0 or below still counts one level.
    const int levels = std::max(mipCount, 1);
    for (int level = 0; level < levels; ++level) {
        const std::uint64_t pixels = w * h;
        // A 64 x 64 level counts 2048 bytes in mode 1. A 2 x 2 level counts 8 in mode 1 and 16 in
        // mode 5.
        size += mode == 1 || mode == 2 ? std::max<std::uint64_t>(8, pixels / 2)
                                       : std::max<std::uint64_t>(16, pixels);
        // Each side stops at 1, so 8 x 2 goes to 4 x 1, then 2 x 1.
        if (w >= 2) w /= 2;
        if (h >= 2) h /= 2;
    }
    return size;
}

}  // namespace content
