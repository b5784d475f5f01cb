#pragma once
// JPEG files written by libjpeg from 32-bit pixels.
#include <cstdint>
#include <span>

#include "engine/alloc_or_warn.h"

namespace content {

// libjpeg's own default quality; its default sampling halves the colour both ways.
inline constexpr int kJpegQuality = 75;

// The baseline JPEG file (YCbCr, 8 bits) of W x H B, G, R, A pixels (rows top first), alpha
// dropped since JPEG holds none. No bytes when a side is 0 or above JPEG's 65500, `bgra` is
// shorter than W x H x 4 bytes, or memory ran out for the file (with that failure).
engine::ReportedBytes EncodeJpeg(std::span<const std::uint8_t> bgra, std::uint32_t width, std::uint32_t height);

}  // namespace content
