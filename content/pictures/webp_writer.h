#pragma once
// WebP files written by libwebp from 32-bit pixels.
#include <cstdint>
#include <span>

#include "engine/alloc_or_warn.h"

namespace content {

// libwebp's own default quality for lossy pictures.
inline constexpr float kWebpQuality = 75;

// The lossy WebP file of W x H B, G, R, A pixels (rows top first) at kWebpQuality, its alpha kept
// losslessly when any pixel is not fully opaque. No bytes when a side is 0 or above WebP's
// 16383, `bgra` is shorter than W x H x 4 bytes, the encoder fails, or memory ran out for the
// file (with that failure).
engine::ReportedBytes EncodeWebp(std::span<const std::uint8_t> bgra, std::uint32_t width, std::uint32_t height);

}  // namespace content
