#pragma once
// Pixels put straight onto a Windows device context, read where they lie: no copy is made.
// Built on Windows only.
#include <cstdint>
#include <span>

namespace platform {

// Draws `width` × `height` pixels of B, G, R and an ignored byte (drawn opaque), top row first,
// onto the device context `deviceContext` (an HDC) with their top-left corner at (x, y) in the
// context's logical units, so its viewport origin and mapping apply as to any other drawing.
// Draws nothing and returns false when there is no context, when the sizes are empty, when
// `bgrx` holds fewer than width × height × 4 bytes, when the picture or its place on the context
// is beyond what GDI takes, or when GDI refuses.
bool DrawPixelsOnDevice(void* deviceContext, std::span<const std::uint8_t> bgrx, std::uint32_t width,
                        std::uint32_t height, int x, int y);

}  // namespace platform
