#pragma once
// The synthetic picture the texture benchmarks share: smooth gradients, edges, soft alpha and
// a little noise, as R, G, B, A for libsquish or B, G, R, A for our own code.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/fixtures/picture_builder.h"

namespace bench {

inline std::vector<std::uint8_t> BenchPictureBgra(std::uint32_t size) {
    std::vector<std::uint8_t> pixels = fixtures::SmoothBgra(size, size, 2);
    const fixtures::Bytes noise = fixtures::PatternBytes(pixels.size(), 77);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(std::clamp(pixels[i] + noise[i] % 17 - 8, 0, 255));
    return pixels;
}

inline std::vector<std::uint8_t> SwapRedBlue(std::vector<std::uint8_t> pixels) {
    for (std::size_t at = 0; at + 3 < pixels.size(); at += 4) std::swap(pixels[at], pixels[at + 2]);
    return pixels;
}

}  // namespace bench
