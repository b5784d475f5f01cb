#pragma once
// The alpha half of a DXT5 block: the better of the mode with eight interpolated values
// (first endpoint above the second) and the one with six and the fixed 0 and 255, each fitted
// from the block's range and refined by least squares over the chosen indices, measured
// against the values the game's decoder interpolates.
#include <cstdint>

#include "plugins/texconv/block_pixels.h"

namespace texconv {

// Writes the 8 bytes: the two endpoints, then a 3-bit index per pixel, pixel n at bit 3n of
// the 48-bit little-endian word. Pixels outside the picture do not count.
void EncodeAlphaBlock(const BlockPixels& block, std::uint8_t* out);

}  // namespace texconv
