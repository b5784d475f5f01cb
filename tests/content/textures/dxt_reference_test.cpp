#include <gtest/gtest.h>
#include <squish.h>

#include <cstdlib>

#include "content/textures/dxt_decoder.h"
#include "tests/fixtures/fixture_bytes.h"

namespace {

using fixtures::Bytes;

// Truncating expansion and +1 rounding in the palette differ from libsquish by a few steps;
// a swapped bit or block lands far outside this.
constexpr int kColourTolerance = 6;
constexpr int kAlphaTolerance = 1;

// Smooth gradients with noise and a few transparent spots, as RGBA for libsquish.
Bytes RgbaPicture(int size, std::uint32_t seed) {
    const Bytes noise = fixtures::PatternBytes(static_cast<std::size_t>(size * size * 4), seed);
    Bytes rgba(noise.size());
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const std::size_t at = static_cast<std::size_t>(4 * (y * size + x));
            rgba[at] = static_cast<std::uint8_t>(x * 4 + noise[at] % 16);
            rgba[at + 1] = static_cast<std::uint8_t>(y * 4 + noise[at + 1] % 16);
            rgba[at + 2] = static_cast<std::uint8_t>((x + y) * 2);
            rgba[at + 3] = noise[at + 3] < 32 ? 0 : static_cast<std::uint8_t>(128 + noise[at + 3] / 2);
        }
    return rgba;
}

TEST(DxtReference, DecodesLibsquishBlocksCloseToLibsquishItself) {
    constexpr int kSize = 64;
    const std::pair<int, int> formats[] = {{squish::kDxt1, 1}, {squish::kDxt5, 5}};
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        const Bytes rgba = RgbaPicture(kSize, seed);
        for (const auto& [flags, mode] : formats) {
            SCOPED_TRACE(mode);
            Bytes blocks(static_cast<std::size_t>(squish::GetStorageRequirements(kSize, kSize, flags)));
            squish::CompressImage(rgba.data(), kSize, kSize, blocks.data(), flags | squish::kColourRangeFit);
            Bytes reference(rgba.size());
            squish::DecompressImage(reference.data(), kSize, kSize, blocks.data(), flags);
            Bytes ours(rgba.size());
            ASSERT_TRUE(content::DecodeDxtBlocks(ours, blocks, kSize, kSize, mode));

            for (std::size_t at = 0; at < ours.size(); at += 4) {
                const int alpha = reference[at + 3];
                ASSERT_LE(std::abs(ours[at + 3] - alpha), kAlphaTolerance) << "pixel " << at / 4;
                if (alpha == 0) continue;       // a clear pixel's colour is not defined alike
                for (int ch = 0; ch < 3; ++ch)  // ours is B, G, R; libsquish R, G, B
                    ASSERT_LE(std::abs(ours[at + ch] - reference[at + 2 - ch]), kColourTolerance)
                        << "pixel " << at / 4 << " channel " << ch;
            }
        }
    }
}

}  // namespace
