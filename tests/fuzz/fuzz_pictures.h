#pragma once
// What the picture reader targets check of every picture a reader gives: its sides within the
// picture limits, and exactly W x H x 4 bytes of pixels.
#include "content/pictures/bgra_picture.h"
#include "content/pictures/picture_limits.h"

namespace fuzzing {

inline void CheckPictureShape(const content::BgraPicture& picture) {
    if (!picture_readers::SidesWithinLimits(picture.width, picture.height)) __builtin_trap();
    if (picture.pixels.size() != content::BgraByteCount(picture.width, picture.height)) __builtin_trap();
}

}  // namespace fuzzing
