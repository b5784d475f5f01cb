#include "plugins/texconv/mip_chain.h"

#include <algorithm>

namespace texconv {

RgbaImage HalveWithBoxFilter(const RgbaImage& image) {
    RgbaImage half{std::max(1, image.width / 2), std::max(1, image.height / 2), {}};
    half.rgba.resize(static_cast<std::size_t>(half.width) * half.height * 4);
    const int stepX = image.width > 1 ? 2 : 1;
    const int stepY = image.height > 1 ? 2 : 1;
    const int count = stepX * stepY;
    const auto at = [&](int x, int y) { return (static_cast<std::size_t>(y) * image.width + x) * 4; };
    std::uint8_t* out = half.rgba.data();
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x, out += 4)
            for (int ch = 0; ch < 4; ++ch) {
                int sum = 0;
                for (int dy = 0; dy < stepY; ++dy)
                    for (int dx = 0; dx < stepX; ++dx)
                        sum += image.rgba[at(x * stepX + dx, y * stepY + dy) + ch];
                out[ch] = static_cast<std::uint8_t>((sum + count / 2) / count);
            }
    return half;
}

std::vector<RgbaImage> BuildMipChain(RgbaImage top) {
    std::vector<RgbaImage> chain;
    chain.push_back(std::move(top));
    while (chain.back().width > 1 || chain.back().height > 1)
        chain.push_back(HalveWithBoxFilter(chain.back()));
    return chain;
}

}  // namespace texconv
