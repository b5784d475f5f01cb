#pragma once
// Reads the uncompressed 24- and 32-bit BMP files that the workbench writes for the converter,
// top-down or bottom-up, through the checked reader of the content layer. Rows may be padded to
// 4 bytes, as the format asks, or back to back, as some writers store them. The fourth byte of a
// 32-bit pixel is its alpha.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "content/pictures/picture_limits.h"
#include "plugins/texconv/rgba_image.h"

namespace texconv {

// Largest side accepted; anything larger is not a texture.
inline constexpr int kMaxBmpSide = static_cast<int>(picture_readers::kMaxPictureSide);

// The picture, or nullopt with the reason in `error`.
std::optional<RgbaImage> ReadBmp(std::span<const std::uint8_t> file, std::string& error);

}  // namespace texconv
