#pragma once
// The program's own pictures, drawn in code so that both resource sets carry the same art.
#include <cstdint>
#include <span>

#include "resources/resource_model.h"

namespace resources::pictures {

inline constexpr int kToolbarIconCount = 13;

void PaintApplicationIcon(std::uint32_t width, std::uint32_t height, std::span<std::uint8_t> bgra);
// The painter of toolbar button `index` (0 to 12, in button order).
PaintFunction ToolbarIconPainter(int index);
void PaintSplash(std::uint32_t width, std::uint32_t height, std::span<std::uint8_t> bgra);
void PaintAboutPicture(std::uint32_t width, std::uint32_t height, std::span<std::uint8_t> bgra);
void PaintSoundPicture(std::uint32_t width, std::uint32_t height, std::span<std::uint8_t> bgra);

}  // namespace resources::pictures
