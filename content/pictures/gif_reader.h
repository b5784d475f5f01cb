#pragma once
// The first picture of a GIF file, decoded here (not by an outside plugin): its colour table,
// its transparent colour and its interlaced row order are applied, and every length is
// checked against the file before anything is allocated.
#include <cstdint>
#include <span>

#include "content/pictures/picture_files.h"

namespace content {

bool LooksLikeGif(std::span<const std::uint8_t> file);

// The first picture as B, G, R, A, rows top first (the transparent colour gets alpha 0); no
// picture when the file is no GIF, has no picture or colour table, names a size beyond the
// picture limits or beyond what its data can hold, its image data ends before the last pixel, or
// memory ran out.
PictureLoad DecodeGif(std::span<const std::uint8_t> file);

}  // namespace content
