#pragma once
// The size and colour components a JPEG file declares in its frame header, found by walking its
// marker segments with every length checked, so that both are known before a decoder sees them.
#include <cstdint>
#include <optional>
#include <span>

namespace content {

bool LooksLikeJpeg(std::span<const std::uint8_t> file);

struct JpegFrame {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t components = 0;
};

// The first frame header's fields; nullopt when the segments run out first.
std::optional<JpegFrame> ReadJpegFrame(std::span<const std::uint8_t> file);

}  // namespace content
