#pragma once
// JPEG files through libjpeg, behind our own checks: the size and colour components the frame
// header declares are checked before libjpeg sees the file, and only grey, YCbCr, RGB, CMYK and
// YCCK pictures are decoded. Decoding is accurate (integer DCT, smooth chroma upsampling).
#include <cstdint>
#include <span>

#include "content/pictures/picture_files.h"

namespace content {

// The picture as B, G, R, A, rows top first. No picture when the file is no JPEG libjpeg can
// decode, its declared size is beyond the limits or beyond what its length can hold, or its data
// ends before the picture does (libjpeg would fill the rest with grey). A picture of any other
// component count or colour space is refused by name, "JPEG (10 components)".
PictureLoad DecodeJpeg(std::span<const std::uint8_t> file);

}  // namespace content
