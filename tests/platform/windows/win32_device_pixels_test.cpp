// Pixels drawn on a device context: a memory context over a 32-bit DIB section of the test's
// own, read back pixel by pixel (its 4th byte ignored, as the picture's is).
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "platform/device_pixels.h"

namespace {

// An 8 × 6 target and a 3 × 2 picture leave room to place the picture inside, at an edge or partly
// outside; kUntouched marks target pixels a drawing must leave alone.
constexpr int kTargetWidth = 8;
constexpr int kTargetHeight = 6;
constexpr std::uint32_t kPictureWidth = 3;
constexpr std::uint32_t kPictureHeight = 2;
constexpr std::array<std::uint8_t, 3> kUntouched{0x5A, 0x6B, 0x7C};

// Every pixel of the picture different, in each of B, G and R, and a 4th byte that varies.
std::vector<std::uint8_t> Picture() {
    // Index = row × 3 + column, 0 to 5, gives B = 10 + index, G = 40 + index, R = 70 + index and a
    // 4th byte of index × 50; row 1, column 2 is index 5: 15, 45, 75, 250.
    std::vector<std::uint8_t> bgrx;
    for (std::uint32_t row = 0; row < kPictureHeight; ++row) {
        for (std::uint32_t column = 0; column < kPictureWidth; ++column) {
            const auto index = static_cast<std::uint8_t>(row * kPictureWidth + column);
            bgrx.insert(bgrx.end(),
                        {static_cast<std::uint8_t>(10 + index), static_cast<std::uint8_t>(40 + index),
                         static_cast<std::uint8_t>(70 + index), static_cast<std::uint8_t>(index * 50)});
        }
    }
    return bgrx;
}

// A memory device context drawing into a top-down 32-bit DIB section filled with kUntouched.
class TargetContext {
  public:
    // The start colour is written straight through the pointer CreateDIBSection returns, so no GDI
    // drawing call sets the start state.
    TargetContext() : m_context(::CreateCompatibleDC(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = kTargetWidth;
        // A negative height makes the DIB top-down, so row 0 comes first in memory and PixelAt
        // indexes rows directly.
        info.bmiHeader.biHeight = -kTargetHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap = ::CreateDIBSection(m_context, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<std::uint8_t*>(bits);
        // The bitmap is selected only when both objects exist, and the object it replaces is kept
        // for the destructor; IsOk is false when either step failed.
        if (m_context != nullptr && m_bitmap != nullptr) m_previous = ::SelectObject(m_context, m_bitmap);
        for (int pixel = 0; m_bits != nullptr && pixel < kTargetWidth * kTargetHeight; ++pixel) {
            std::uint8_t* at = m_bits + pixel * 4;
            at[0] = kUntouched[0];
            at[1] = kUntouched[1];
            at[2] = kUntouched[2];
            at[3] = 0;
        }
    }
    TargetContext(const TargetContext&) = delete;
    TargetContext& operator=(const TargetContext&) = delete;
    ~TargetContext() {
        // The replaced object is selected back before the bitmap is deleted, so the bitmap is no
        // longer selected into the context when it goes.
        if (m_previous != nullptr) ::SelectObject(m_context, m_previous);
        if (m_bitmap != nullptr) ::DeleteObject(m_bitmap);
        if (m_context != nullptr) ::DeleteDC(m_context);
    }

    bool IsOk() const { return m_previous != nullptr && m_bits != nullptr; }
    HDC Get() const { return m_context; }

    std::array<std::uint8_t, 3> PixelAt(int column, int row) const {
        ::GdiFlush();  // drawing may still be batched
        // Rows are 8 × 4 = 32 bytes with no padding, 32-bit rows being already 4-byte aligned;
        // pixel (3, 2) starts at (2 × 8 + 3) × 4 = 76.
        const std::uint8_t* at = m_bits + (row * kTargetWidth + column) * 4;
        return {at[0], at[1], at[2]};
    }

  private:
    HDC m_context;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    std::uint8_t* m_bits = nullptr;
};

// Same layout as Picture: the pixel at (column, row) starts at (row × 3 + column) × 4; the 4th
// byte is left out.
std::array<std::uint8_t, 3> PictureColour(const std::vector<std::uint8_t>& bgrx, int column, int row) {
    const std::size_t at = (static_cast<std::size_t>(row) * kPictureWidth + column) * 4;
    return {bgrx[at], bgrx[at + 1], bgrx[at + 2]};
}

struct PlacementCase {
    const char* name;
    POINT viewportOrigin;  // as a scrolled window's context has it
    POINT destination;     // logical
    POINT corner;          // where the picture's top-left pixel lands on the target
};

TEST(Win32DevicePixels, LandWhereTheViewportOriginAndDestinationPutThem) {
    const std::vector<std::uint8_t> picture = Picture();
    // In these cases corner is the viewport origin plus the destination: origin (2, 2) and
    // destination (1, 0) put the picture's top-left at (3, 2). With (-1, -1), only picture columns
    // 1 and 2 of row 1 land on the target.
    const PlacementCase cases[] = {
        {"at the corner", {0, 0}, {0, 0}, {0, 0}},
        {"at a destination", {0, 0}, {2, 3}, {2, 3}},
        {"moved by the viewport origin", {3, 1}, {0, 0}, {3, 1}},
        {"origin and destination added", {2, 2}, {1, 0}, {3, 2}},
        {"scrolled past its corner", {-1, -1}, {0, 0}, {-1, -1}},
        {"partly past the right and bottom edges", {0, 0}, {6, 5}, {6, 5}},
    };
    for (const PlacementCase& placement : cases) {
        SCOPED_TRACE(placement.name);
        TargetContext target;
        ASSERT_TRUE(target.IsOk());
        // The viewport origin shifts where logical coordinates land on the bitmap, as a scrolled
        // window's context does.
        ASSERT_TRUE(::SetViewportOrgEx(target.Get(), placement.viewportOrigin.x, placement.viewportOrigin.y,
                                       nullptr));
        ASSERT_TRUE(platform::DrawPixelsOnDevice(target.Get(), picture, kPictureWidth, kPictureHeight,
                                                 placement.destination.x, placement.destination.y));
        // The whole target is checked, so a pixel drawn outside the picture's rectangle or missing
        // at a clipped edge fails as well.
        for (int row = 0; row < kTargetHeight; ++row) {
            for (int column = 0; column < kTargetWidth; ++column) {
                const int pictureColumn = column - placement.corner.x;
                const int pictureRow = row - placement.corner.y;
                const bool inside = pictureColumn >= 0 && pictureColumn < static_cast<int>(kPictureWidth) &&
                                    pictureRow >= 0 && pictureRow < static_cast<int>(kPictureHeight);
                EXPECT_EQ(target.PixelAt(column, row),
                          inside ? PictureColour(picture, pictureColumn, pictureRow) : kUntouched)
                    << "at (" << column << ", " << row << ")";
            }
        }
    }
}

struct RefusedCase {
    const char* name;
    bool withContext;
    std::uint32_t width;
    std::uint32_t height;
    std::size_t bytes;
    int x;
    int y;
};

TEST(Win32DevicePixels, RefusedSizesAndPlacesDrawNothing) {
    // 3 × 2 × 4 = 24, exactly the bytes Picture returns.
    constexpr std::size_t kWhole = kPictureWidth * kPictureHeight * 4;
    // 0x10000 × 0x4000 × 4 = 2^32, which is 0 in 32 bits; 0xFFFFFFFF does not fit an int; (1 <<
    // 27) - 2 plus a width of 3 ends past 2^27; INT_MAX - 1 plus 3 would overflow an int.
    const RefusedCase cases[] = {
        {"no context", false, kPictureWidth, kPictureHeight, kWhole, 0, 0},
        {"no columns", true, 0, kPictureHeight, kWhole, 0, 0},
        {"no rows", true, kPictureWidth, 0, kWhole, 0, 0},
        {"one byte short", true, kPictureWidth, kPictureHeight, kWhole - 1, 0, 0},
        {"a size whose byte count wraps in 32 bits", true, 0x10000u, 0x4000u, kWhole, 0, 0},
        {"wider than an int", true, 0xFFFFFFFFu, 1, kWhole, 0, 0},
        {"right edge past GDI's coordinates", true, kPictureWidth, kPictureHeight, kWhole, (1 << 27) - 2, 0},
        {"right edge past an int", true, kPictureWidth, kPictureHeight, kWhole, INT_MAX - 1, 0},
        {"top past GDI's coordinates", true, kPictureWidth, kPictureHeight, kWhole, 0, INT_MIN},
    };
    const std::vector<std::uint8_t> picture = Picture();
    for (const RefusedCase& refused : cases) {
        SCOPED_TRACE(refused.name);
        TargetContext target;
        ASSERT_TRUE(target.IsOk());
        // The span never claims more bytes than Picture holds, one fewer at most, so no case reads
        // past `picture`.
        const std::span<const std::uint8_t> bytes(picture.data(), refused.bytes);
        EXPECT_FALSE(platform::DrawPixelsOnDevice(refused.withContext ? target.Get() : nullptr, bytes,
                                                  refused.width, refused.height, refused.x, refused.y));
        // A refused call must leave all 48 target pixels at kUntouched.
        for (int row = 0; row < kTargetHeight; ++row) {
            for (int column = 0; column < kTargetWidth; ++column)
                EXPECT_EQ(target.PixelAt(column, row), kUntouched) << "at (" << column << ", " << row << ")";
        }
    }
}

}  // namespace
