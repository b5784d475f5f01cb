#pragma once
// WebP files through libwebp, lossy or lossless, with or without alpha, given as 8-bit B, G, R,
// A; the size the headers declare is checked against the picture limits (at most half the pixel
// cap, since libwebp holds a second copy) before anything is allocated. An animation is refused
// by name, "WebP (animated)".
#include <cstdint>
#include <span>

#include "content/pictures/picture_files.h"

namespace content {

bool LooksLikeWebp(std::span<const std::uint8_t> file);

// The picture, rows top first; no picture when libwebp cannot decode the file (truncated or
// damaged data too) or the declared size is beyond the limits.
PictureLoad DecodeWebp(std::span<const std::uint8_t> file);

}  // namespace content
