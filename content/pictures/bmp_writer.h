#pragma once
// The BMP files handed to the texture converter: a 54-byte header with a negative height (rows
// top to bottom), then the pixels with their rows back to back, the file rounded up to 4 bytes.
// The file is written straight from the caller's pixels, never built whole in memory. The
// export's BMP is the same file with its rows bottom first, built in memory.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "engine/alloc_or_warn.h"

namespace content {

inline constexpr std::size_t kBmpHeaderSize = 54;

// Writes W x H pixels of 24 bits (B, G, R) or 32 bits (B, G, R, A), as stored in `pixels`, at
// `path` (created or replaced whole), straight from `pixels` without a buffer of its own; false
// for another depth, too few pixels, a size the format's words cannot hold, or a failed write (the
// old file at `path` then stays as it was).
bool WriteBmpFile(std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height,
                  const std::filesystem::path& path, int bitsPerPixel);

// The same file from 4-byte B, G, R, A pixels: at 32 bits they are stored unchanged, at 24 bits
// their alpha is dropped a bounded run of rows at a time. Not done as WriteBmpFile, or when
// memory ran out for a run (with that failure; the old file stays as it was).
engine::Outcome WriteBgraAsBmpFile(std::span<const std::uint8_t> bgra, std::uint32_t width,
                                   std::uint32_t height, const std::filesystem::path& path, int bitsPerPixel);

// The 32-bit BMP file of W x H B, G, R, A pixels with its rows bottom first (a positive
// height), alpha kept in the fourth byte; no bytes when a side is 0, `bgra` is shorter than
// W x H x 4 bytes, the file would pass the format's 32-bit words, or memory ran out (with that
// failure).
engine::ReportedBytes BuildBmpImage(std::span<const std::uint8_t> bgra, std::uint32_t width,
                                    std::uint32_t height);

// B, G and R of every 4-byte pixel, alpha dropped (W x H x 3 bytes); no bytes when `pixels` holds
// fewer than W x H x 4 bytes, or memory ran out (with that failure).
engine::ReportedBytes BgraToBgr(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                std::uint32_t height);

}  // namespace content
