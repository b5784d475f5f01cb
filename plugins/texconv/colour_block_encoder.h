#pragma once
// Our colour block encoder: endpoints from the principal axis of the block's colours, refined
// by least squares over the indices they give, every candidate measured against the palette
// exactly as the game's decoder builds it; blocks of one colour straight from a table.
#include <cstdint>

#include "plugins/texconv/block_pixels.h"

namespace texconv {

// Writes the 8 bytes of a colour block. With `oneBitAlpha` (DXT1) a pixel whose alpha is below
// 128 becomes transparent, which only the three-colour mode offers; an opaque block gets the
// better of the four- and the three-colour mode. Without it (the colour half of a DXT5 block)
// alpha is ignored and the four-colour mode is used. Pixels outside the picture do not count.
void EncodeColourBlock(const BlockPixels& block, bool oneBitAlpha, std::uint8_t* out);

}  // namespace texconv
