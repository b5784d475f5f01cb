#pragma once
// PNG files through libpng's full reader: palette, grey, grey with alpha, true colour with or
// without alpha, 1 to 16 bits per channel, tRNS, interlaced or not, all given as 8-bit B, G, R, A
// (16-bit channels rounded to 8 bits, no gamma applied: editors store 16-bit channels in the
// encoding of 8-bit ones). The size the header declares is checked against the limits and
// against what the file's length can inflate to before anything is allocated.
#include <cstdint>
#include <span>

#include "content/pictures/picture_files.h"

namespace content {

bool LooksLikePng(std::span<const std::uint8_t> file);

// The picture, rows top first; no picture when the file is no PNG libpng can decode, its
// declared size is beyond the limits or beyond what its length can hold, or memory ran out.
PictureLoad DecodePng(std::span<const std::uint8_t> file);

}  // namespace content
