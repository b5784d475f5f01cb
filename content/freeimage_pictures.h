#pragma once
// The one outside format still handed to FreeImage (JPEG, through libjpeg), called only after
// our own check of its declared size.
#include <cstdint>
#include <optional>
#include <span>

#include "content/bgra_picture.h"

namespace content {

// A JPEG file whose declared size the caller has checked, as B, G, R, A rows top first.
std::optional<BgraPicture> DecodeJpegWithFreeImage(std::span<const std::uint8_t> file);

}  // namespace content
