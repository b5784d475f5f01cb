#pragma once
// TIFF files (and BigTIFF) through libtiff, read from memory: the first picture of the file,
// whatever its pixel form that libtiff's RGBA interface takes (bilevel, grey, palette, RGB,
// CMYK, YCbCr, 1 to 16 bits per sample, strips or tiles), given as 8-bit B, G, R, A with
// straight (not premultiplied) alpha, turned as its orientation says it is shown (for 5 to 8 the
// shown sides are the stored sides swapped). Its size is checked against the picture
// limits and against what the file's length can hold before anything is allocated; libtiff's
// messages stay quiet.
#include <cstdint>
#include <span>

#include "content/pictures/picture_files.h"

namespace content {

bool LooksLikeTiff(std::span<const std::uint8_t> file);

// The first picture, rows top first. No picture when libtiff cannot read the file or reports an
// error while decoding it (truncated or damaged data), or the declared size is beyond the limits
// or beyond what the file can hold; a compression scheme libtiff has no decoder for is refused by
// name before anything is allocated, "TIFF (compression 34712)", and so is a pixel form libtiff
// does not decode, "TIFF (photometric 2, 3 samples of 32-bit floating point)". Memory that runs
// out for the pixels, or for the turned picture, gives that failure.
PictureLoad DecodeTiff(std::span<const std::uint8_t> file);

}  // namespace content
