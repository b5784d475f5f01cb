#pragma once
// PNG files written by libpng from 32-bit pixels.
#include <cstdint>
#include <span>

#include "engine/alloc_or_warn.h"

namespace content {

// The PNG file of W x H B, G, R, A pixels (rows top first): 8 bits per channel, RGBA when any
// pixel is not fully opaque, else RGB; not interlaced. No bytes when a side is 0 or beyond
// PNG's limit, `bgra` is shorter than W x H x 4 bytes, or memory ran out for the file (with that
// failure).
engine::ReportedBytes EncodePng(std::span<const std::uint8_t> bgra, std::uint32_t width, std::uint32_t height);

// Whether every fourth byte of `bgra`, the alpha of B, G, R, A pixels, is 255.
bool IsFullyOpaque(std::span<const std::uint8_t> bgra);

}  // namespace content
