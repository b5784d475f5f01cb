#pragma once
// Pictures whose rows are stored in another order than they are shown: the eight placements a
// TIFF file's orientation names (1 to 8), turned into rows top first, columns left first.
#include <cstdint>

#include "content/pictures/bgra_picture.h"
#include "engine/failure.h"

namespace content {

// The picture as shown, from `stored` pixels in their stored order (row 0 first, each row column 0
// first) and the file's orientation; for 5 to 8 the shown width is the stored height and the shown
// height the stored width. A value outside 1 to 8 is taken as 1. Orientations 1 to 4 work in place;
// 5 to 8 need a second picture, whose allocation failure is given when memory runs out.
engine::Expected<BgraPicture> ShowInOrientation(BgraPicture stored, std::uint16_t orientation);

}  // namespace content
