#pragma once
// PSNR of the top level of a block chain as the game's decoder shows it, against the B, G, R, A
// source: colour over the pixels that keep one (under 1-bit alpha those of alpha 128 or more),
// alpha over all of them (under 1-bit alpha against 0 or 255).
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "content/textures/dxt_decoder.h"

namespace bench {

struct DxtPsnr {
    double colour = 0;
    double alpha = 0;
};

inline double PsnrOf(double squaredError, std::size_t count) {
    return squaredError == 0 ? 99.0
                             : 10 * std::log10(255.0 * 255.0 * static_cast<double>(count) / squaredError);
}

// `mode` as the decoder takes it: 1 DXT1 with 1-bit alpha, 2 opaque DXT1, 5 DXT5.
inline DxtPsnr MeasureDxtPsnr(std::span<const std::uint8_t> sourceBgra, std::span<const std::uint8_t> blocks,
                              std::uint32_t width, std::uint32_t height, int mode) {
    std::vector<std::uint8_t> decoded(sourceBgra.size());
    if (!content::DecodeDxtBlocks(decoded, blocks, width, height, mode)) return {};
    double colour = 0;
    double alpha = 0;
    std::size_t colourCount = 0;
    for (std::size_t at = 0; at < decoded.size(); at += 4) {
        const int sourceAlpha = mode == 2 ? 255 : sourceBgra[at + 3];
        const int expectedAlpha = mode == 1 ? (sourceAlpha < 128 ? 0 : 255) : sourceAlpha;
        alpha += (decoded[at + 3] - expectedAlpha) * (decoded[at + 3] - expectedAlpha);
        if (mode == 1 && sourceAlpha < 128) continue;
        for (int ch = 0; ch < 3; ++ch)
            colour += (decoded[at + ch] - sourceBgra[at + ch]) * (decoded[at + ch] - sourceBgra[at + ch]);
        colourCount += 3;
    }
    return {PsnrOf(colour, colourCount), PsnrOf(alpha, decoded.size() / 4)};
}

}  // namespace bench
