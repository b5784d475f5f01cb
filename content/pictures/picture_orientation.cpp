#include "content/pictures/picture_orientation.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <utility>

namespace content {
namespace {

constexpr std::size_t kPixelBytes = 4;
// The turn copies squares of this side, so that both pictures are walked a cache line at a time.
constexpr std::uint32_t kBlockSide = 32;

// Where a shown pixel comes from: `transposed` makes the shown columns stored rows and the shown
// rows stored columns; then the stored columns or rows may count from their far end.
struct Placement {
    bool transposed;
    bool columnsFromTheEnd;
    bool rowsFromTheEnd;
};

// By orientation, which names where stored row 0 lies, then stored column 0: 1 top, left;
// 2 top, right; 3 bottom, right; 4 bottom, left; 5 left, top; 6 right, top; 7 right, bottom;
// 8 left, bottom.
constexpr std::array<Placement, 9> kPlacements = {{
    {false, false, false},  // no orientation 0: shown as stored
    {false, false, false},
    {false, true, false},
    {false, true, true},
    {false, false, true},
    {true, false, false},
    {true, false, true},
    {true, true, true},
    {true, true, false},
}};

void MirrorInPlace(BgraPicture& picture, Placement placement) {
    const std::size_t rowBytes = std::size_t{picture.width} * kPixelBytes;
    std::uint8_t* const pixels = picture.pixels.data();
    if (placement.rowsFromTheEnd)
        for (std::size_t top = 0, bottom = picture.height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(pixels + top * rowBytes, pixels + (top + 1) * rowBytes,
                             pixels + bottom * rowBytes);
    if (placement.columnsFromTheEnd)
        for (std::size_t y = 0; y < picture.height; ++y) {
            std::uint8_t* const row = pixels + y * rowBytes;
            for (std::size_t left = 0, right = picture.width - 1; left < right; ++left, --right)
                std::swap_ranges(row + left * kPixelBytes, row + (left + 1) * kPixelBytes,
                                 row + right * kPixelBytes);
        }
}

engine::Expected<BgraPicture> Transposed(const BgraPicture& stored, Placement placement) {
    engine::Expected<engine::ByteBuffer> pixels = engine::AllocateBuffer(stored.pixels.size());
    if (!pixels) return pixels.Error();
    BgraPicture shown{std::move(*pixels), stored.height, stored.width};
    for (std::uint32_t top = 0; top < shown.height; top += kBlockSide)
        for (std::uint32_t left = 0; left < shown.width; left += kBlockSide)
            for (std::uint32_t y = top; y < std::min(top + kBlockSide, shown.height); ++y) {
                const std::size_t column = placement.columnsFromTheEnd ? stored.width - 1 - y : y;
                for (std::uint32_t x = left; x < std::min(left + kBlockSide, shown.width); ++x) {
                    const std::size_t row = placement.rowsFromTheEnd ? stored.height - 1 - x : x;
                    std::memcpy(shown.pixels.data() + (std::size_t{y} * shown.width + x) * kPixelBytes,
                                stored.pixels.data() + (row * stored.width + column) * kPixelBytes,
                                kPixelBytes);
                }
            }
    return shown;
}

}  // namespace

engine::Expected<BgraPicture> ShowInOrientation(BgraPicture stored, std::uint16_t orientation) {
    assert(stored.pixels.size() == BgraByteCount(stored.width, stored.height));
    const Placement placement = orientation < kPlacements.size() ? kPlacements[orientation] : kPlacements[1];
    if (placement.transposed) return Transposed(stored, placement);
    if (stored.width > 0 && stored.height > 0) MirrorInPlace(stored, placement);
    return stored;
}

}  // namespace content
