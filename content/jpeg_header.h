#pragma once
// The size a JPEG file declares in its frame header, found by walking its marker segments
// with every length checked, so that the size is known before a decoder allocates it.
#include <cstdint>
#include <optional>
#include <span>

namespace content {

bool LooksLikeJpeg(std::span<const std::uint8_t> file);

struct JpegSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The width and height of the first frame header; nullopt when the segments run out first.
std::optional<JpegSize> ReadJpegSize(std::span<const std::uint8_t> file);

}  // namespace content
