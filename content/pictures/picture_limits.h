#pragma once
// What a picture from outside may declare before anything is allocated for it, and the form
// every reader gives: W x H x 4 bytes, B, G, R, A per pixel, rows from top to bottom.
#include <cstdint>
#include <vector>

namespace picture_readers {

// A texture side is at most 2^15 (its size nibbles say so).
inline constexpr std::uint64_t kMaxPictureSide = std::uint64_t{1} << 15;
// At most 1 GiB of B, G, R, A pixels, whatever the file claims.
inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{1} << 28;

struct DecodedPicture {
    std::vector<std::uint8_t> bgra;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// True when a picture of these sides may be allocated at all.
inline bool SidesWithinLimits(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

}  // namespace picture_readers
