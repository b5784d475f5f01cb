#pragma once
// Decoding of 4x4 colour blocks (8 bytes) and alpha-and-colour blocks (16 bytes) into 32-bit
// B, G, R, A pixels, rows from top to bottom. Colours expand by truncation, as the game's own
// tools do, so the result is not that of a bit-replicating decoder.
#include <cstdint>
#include <span>

namespace content {

enum class DecodedAlpha {
    AsStored,  // each pixel's alpha as its block gives it
    Opaque,    // every decoded pixel's alpha 255, as the preview draws pictures
};

// Fills the top-left (W / 4 * 4) x (H / 4 * 4) pixels of `pixels` (W x H x 4 bytes) from the
// blocks in row-major order; a side below 4 decodes no block. Modes: 1 colour blocks with
// 1-bit alpha, 2 opaque colour blocks, 3 16-byte blocks with 2-bit alpha levels, 5 16-byte
// blocks with interpolated alpha. False, with nothing written, for another mode or when either
// span is shorter than the blocks and pixels the decode needs. Opaque gives the same colours
// with every decoded alpha 255, and skips the alpha part of 16-byte blocks.
bool DecodeDxtBlocks(std::span<std::uint8_t> pixels, std::span<const std::uint8_t> blocks,
                     std::uint32_t width, std::uint32_t height, int mode,
                     DecodedAlpha alpha = DecodedAlpha::AsStored);

// The bytes of one block in `mode`: 8 for modes 1 and 2, 16 for modes 3 and 5, 0 for another.
std::size_t DxtBlockBytes(int mode);

}  // namespace content
