#pragma once
// The BMP files handed to the texture converter: a 54-byte header with a negative height (rows
// top to bottom), then the pixels with their rows back to back, the file rounded up to 4 bytes.
// The file is written straight from the caller's pixels, never built whole in memory.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "engine/alloc_or_warn.h"

namespace content {

inline constexpr std::size_t kBmpHeaderSize = 54;

// Writes W x H pixels of 24 bits (B, G, R) or 32 bits (B, G, R, A), as stored in `pixels`, at
// `path` (created or replaced whole); false for another depth, too few pixels, a size the
// format's words cannot hold, or a failed write (the old file at `path` then stays as it was).
bool WriteBmpFile(std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height,
                  const std::filesystem::path& path, int bitsPerPixel);

// The same file from 4-byte B, G, R, A pixels: at 32 bits they are stored unchanged, at 24 bits
// their alpha is dropped a bounded run of rows at a time.
bool WriteBgraAsBmpFile(std::span<const std::uint8_t> bgra, std::uint32_t width, std::uint32_t height,
                        const std::filesystem::path& path, int bitsPerPixel);

// B, G and R of every 4-byte pixel, alpha dropped (W x H x 3 bytes); nullopt when `pixels`
// holds fewer than W x H x 4 bytes.
std::optional<engine::ByteBuffer> BgraToBgr(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                            std::uint32_t height);

}  // namespace content
