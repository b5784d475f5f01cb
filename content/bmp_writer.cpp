/*
 * Builds an uncompressed 24- or 32-bit BMP in memory and writes it with an atomic replace.
 * BgraToBgr drops the fourth byte of each pixel, so 32-bit pixels can be saved as 24-bit ones.
 * BuildBmpFile fills the file header and the 40-byte info header at fixed offsets, stores a
 * negative height, and copies the pixel bytes straight after the headers.
 */
#include "content/bmp_writer.h"

#include <algorithm>
#include <limits>
#include <string_view>  // engine/byte_reader.h uses it without including it

#include "engine/byte_reader.h"
#include "platform/atomic_file.h"

namespace content {
namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;
// 2834 pixels per metre is about 72 per inch (2834 / 39.37 ≈ 71.98).
constexpr std::uint32_t kPixelsPerMetre = 2834;

void Put16(engine::ByteBuffer& out, std::size_t at, std::uint16_t value) {
    engine::PutInteger<std::uint16_t>(out, at, value, engine::ByteOrder::Little);
}
void Put32(engine::ByteBuffer& out, std::size_t at, std::uint32_t value) {
    engine::PutU32(out, at, value, engine::ByteOrder::Little);
}

}  // namespace

std::optional<engine::ByteBuffer> BuildBmpFile(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                               std::uint32_t height, int bitsPerPixel) {
    if (bitsPerPixel != 24 && bitsPerPixel != 32) return std::nullopt;
    const std::uint64_t dataBytes =
        std::uint64_t{width} * height * static_cast<std::uint64_t>(bitsPerPixel) / 8;
    // Header plus pixel data, rounded up to a multiple of 4 by (n + 3) / 4 * 4: 61 becomes 64, and
    // 64 stays 64.
    const std::uint64_t fileSize = (kBmpHeaderSize + dataBytes + 3) / 4 * 4;
    // Refused when there are too few pixel bytes, when the size does not fit the 32-bit size
    // field, or when either dimension does not fit a signed 32-bit value, which the height must
    // because it is stored negated.
    if (pixels.size() < dataBytes || fileSize > std::numeric_limits<std::uint32_t>::max() ||
        height > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()) ||
        width > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;

    std::optional<engine::ByteBuffer> file = engine::CallocOrWarn(fileSize);
    if (!file) return std::nullopt;
    engine::ByteBuffer& bmp = *file;
    bmp[0] = 'B';
    bmp[1] = 'M';
    Put32(bmp, 2, static_cast<std::uint32_t>(fileSize));
    Put32(bmp, 10, kBmpHeaderSize);
    Put32(bmp, 14, kInfoHeaderSize);
    Put32(bmp, 18, width);
    // A negative height marks rows stored top-down: height 100 is written as 0xFFFFFF9C.
    Put32(bmp, 22, static_cast<std::uint32_t>(-static_cast<std::int64_t>(height)));
    Put16(bmp, 26, 1);
    Put16(bmp, 28, static_cast<std::uint16_t>(bitsPerPixel));
    // The image size field counts the rounding bytes after the pixels too.
    Put32(bmp, 34, static_cast<std::uint32_t>(fileSize - kBmpHeaderSize));
    Put32(bmp, 38, kPixelsPerMetre);
    Put32(bmp, 42, kPixelsPerMetre);
    std::copy_n(pixels.begin(), dataBytes, bmp.begin() + kBmpHeaderSize);
    return file;
}

bool WriteBmpFile(std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height,
                  const std::filesystem::path& path, int bitsPerPixel) {
    const std::optional<engine::ByteBuffer> file = BuildBmpFile(pixels, width, height, bitsPerPixel);
    // A build refusal and a failed write both give false; the caller cannot tell them apart.
    return file && platform::ReplaceFileAtomically(path, *file);
}

std::optional<engine::ByteBuffer> BgraToBgr(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                            std::uint32_t height) {
    const std::uint64_t count = std::uint64_t{width} * height;
    // Needs 4 bytes per pixel; any bytes past width × height pixels are ignored.
    if (pixels.size() / 4 < count) return std::nullopt;
    std::optional<engine::ByteBuffer> out = engine::AllocOrWarn(count * 3);
    if (!out) return std::nullopt;
    // Pixel i's first three bytes at 4i go to 3i, so the fourth byte of each pixel is dropped.
    for (std::uint64_t i = 0; i < count; ++i) std::copy_n(pixels.begin() + 4 * i, 3, out->begin() + 3 * i);
    return out;
}

}  // namespace content
