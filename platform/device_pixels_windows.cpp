#include <windows.h>

#include <climits>
#include <cstdint>

#include "platform/device_pixels.h"

namespace platform {
namespace {

// GDI keeps logical coordinates in 28 bits (signed); a rectangle past them is drawn wrong or
// not at all, so it is refused here.
constexpr std::int64_t kCoordinateLimit = std::int64_t{1} << 27;

bool FitsGdi(std::span<const std::uint8_t> bgrx, std::uint32_t width, std::uint32_t height, int x, int y) {
    if (width == 0 || height == 0) return false;
    // width × height × 4 <= size, without a product that could wrap.
    if (width > bgrx.size() / 4 / height) return false;
    // GDI sizes a bitmap in an int and its header's height is negated for top-down rows.
    if (std::uint64_t{width} * height * 4 > INT_MAX) return false;
    const auto within = [](std::int64_t start, std::uint32_t length) {
        return start > -kCoordinateLimit && start + length < kCoordinateLimit;
    };
    return within(x, width) && within(y, height);
}

}  // namespace

bool DrawPixelsOnDevice(void* deviceContext, std::span<const std::uint8_t> bgrx, std::uint32_t width,
                        std::uint32_t height, int x, int y) {
    if (deviceContext == nullptr || !FitsGdi(bgrx, width, height, x, y)) return false;
    const int columns = static_cast<int>(width);
    const int rows = static_cast<int>(height);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = columns;
    info.bmiHeader.biHeight = -rows;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;  // the high byte of each pixel is unused: drawn opaque
    info.bmiHeader.biCompression = BI_RGB;
    // The destination in logical units, as wide and high as the picture, so that a mapping
    // that scales drawing scales this too.
    const int lines = ::StretchDIBits(static_cast<HDC>(deviceContext), x, y, columns, rows, 0, 0, columns,
                                      rows, bgrx.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    return lines > 0;  // 0 or GDI_ERROR (-1) when nothing was drawn
}

}  // namespace platform
