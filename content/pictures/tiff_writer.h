#pragma once
// TIFF files written by libtiff from 32-bit pixels.
#include <cstdint>
#include <span>

#include "engine/alloc_or_warn.h"

namespace content {

// The little-endian TIFF file of W x H B, G, R, A pixels (rows top first): one directory, RGB
// with unassociated alpha, 8 bits per sample, LZW with horizontal differencing, in strips of
// libtiff's default size, 72 pixels per inch. No bytes when a side is 0, `bgra` is shorter than
// W x H x 4 bytes, the file would pass 2 GiB, or memory ran out (with that failure).
engine::ReportedBytes EncodeTiff(std::span<const std::uint8_t> bgra, std::uint32_t width, std::uint32_t height);

}  // namespace content
