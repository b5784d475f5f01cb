#include "plugins/texconv/bmp_reader.h"

#include <cstdlib>

namespace texconv {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kPixelOffsetField = 10;
constexpr std::size_t kInfoSizeField = 14;
constexpr std::size_t kWidthField = 18;
constexpr std::size_t kHeightField = 22;
constexpr std::size_t kBitCountField = 28;
constexpr std::size_t kCompressionField = 30;
constexpr std::uint32_t kMinInfoSize = 40;
constexpr std::uint32_t kUncompressed = 0;

std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (std::uint32_t{bytes[at + 3]} << 24);
}
std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

}  // namespace

std::optional<RgbaImage> ReadBmp(std::span<const std::uint8_t> file, std::string& error) {
    if (file.size() < kFileHeaderSize + kMinInfoSize || file[0] != 'B' || file[1] != 'M') {
        error = "not a BMP file";
        return std::nullopt;
    }
    const std::uint32_t infoSize = U32(file, kInfoSizeField);
    const auto width = static_cast<std::int32_t>(U32(file, kWidthField));
    const auto rawHeight = static_cast<std::int32_t>(U32(file, kHeightField));
    const std::uint16_t bitCount = U16(file, kBitCountField);
    if (infoSize < kMinInfoSize || U32(file, kCompressionField) != kUncompressed ||
        (bitCount != 24 && bitCount != 32)) {
        error = "only uncompressed 24- and 32-bit BMP files are read";
        return std::nullopt;
    }
    const std::int64_t height = std::llabs(static_cast<std::int64_t>(rawHeight));
    if (width <= 0 || width > kMaxBmpSide || height == 0 || height > kMaxBmpSide) {
        error = "the picture size is out of range";
        return std::nullopt;
    }
    const bool topDown = rawHeight < 0;

    const std::uint64_t pixelOffset = U32(file, kPixelOffsetField);
    const std::uint64_t pixelBytes = pixelOffset <= file.size() ? file.size() - pixelOffset : 0;
    const std::uint64_t bytesPerPixel = bitCount / 8;
    const std::uint64_t tightRow = bytesPerPixel * static_cast<std::uint64_t>(width);
    const std::uint64_t paddedRow = (tightRow + 3) / 4 * 4;
    const std::uint64_t rows = static_cast<std::uint64_t>(height);
    // A file too short for padded rows has tight ones; the up to 3 bytes that round a tight
    // file's size never make up the padding of two or more rows.
    const std::uint64_t rowStride = pixelBytes >= paddedRow * rows ? paddedRow : tightRow;
    if (pixelBytes < rowStride * (rows - 1) + tightRow) {
        error = "the file holds fewer pixels than its header names";
        return std::nullopt;
    }

    RgbaImage image{width, static_cast<int>(height), {}};
    image.rgba.resize(static_cast<std::size_t>(tightRow / bytesPerPixel * 4 * rows));
    std::uint8_t* out = image.rgba.data();
    for (std::uint64_t y = 0; y < rows; ++y) {
        const std::uint64_t storedRow = topDown ? y : rows - 1 - y;
        const std::uint8_t* in = file.data() + pixelOffset + storedRow * rowStride;
        for (std::int32_t x = 0; x < width; ++x, in += bytesPerPixel, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = bitCount == 32 ? in[3] : 255;
        }
    }
    return image;
}

}  // namespace texconv
