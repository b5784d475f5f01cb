#pragma once
// The mip chain of a picture, top level first, down to 1 x 1.
#include <vector>

#include "plugins/texconv/rgba_image.h"

namespace texconv {

// The level below `image`: each side halved (stopping at 1), every pixel the rounded mean of
// the 2 x 2 (or 2 x 1) pixels above it.
RgbaImage HalveWithBoxFilter(const RgbaImage& image);

// `top` and every level below it until both sides are 1.
std::vector<RgbaImage> BuildMipChain(RgbaImage top);

}  // namespace texconv
