#pragma once
// TGA files from outside, every form that image editors write: an identification field and a
// colour map may come first; colour-mapped, true-colour and grey pictures, stored plainly or
// run-length encoded, of 8, 15, 16, 24 or 32 bits, in any corner order. Every field is checked
// against the file before anything is allocated.
#include <cstdint>
#include <span>

#include "content/pictures/picture_files.h"

namespace content {

// True when the file's first 18 bytes are a TGA header of a form DecodeTgaFile takes (the
// format has no signature, so this is the only way to tell it).
bool LooksLikeTgaFile(std::span<const std::uint8_t> file);

// The picture as B, G, R, A, rows top first; no picture when the file is no such TGA, names a
// size beyond the picture limits, holds fewer pixels than its header names, or memory ran out.
PictureLoad DecodeTgaFile(std::span<const std::uint8_t> file);

}  // namespace content
