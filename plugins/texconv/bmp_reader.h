#pragma once
// Reads uncompressed 24- and 32-bit BMP files, top-down or bottom-up. Rows may be padded to 4
// bytes, as the format asks, or back to back, as some writers store them; the pixel bytes the
// file holds tell the two apart. The fourth byte of a 32-bit pixel is its alpha.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "plugins/texconv/rgba_image.h"

namespace texconv {

// Largest side accepted; anything larger is not a texture.
inline constexpr int kMaxBmpSide = 1 << 15;

// The picture, or nullopt with the reason in `error`.
std::optional<RgbaImage> ReadBmp(std::span<const std::uint8_t> file, std::string& error);

}  // namespace texconv
