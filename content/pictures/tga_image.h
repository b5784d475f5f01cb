#pragma once
// The uncompressed 32-bit TGA image, the export's TGA file: an 18-byte TgaHeader, then the
// pixels.
#include <cstdint>
#include <optional>
#include <span>

#include "content/pictures/picture_files.h"

namespace content {

namespace tga_header {
inline constexpr std::size_t kSize = 18;
inline constexpr std::size_t kIdLengthOffset = 0;
inline constexpr std::size_t kColourMapTypeOffset = 1;
inline constexpr std::size_t kImageTypeOffset = 2;
inline constexpr std::size_t kWidthOffset = 12;
inline constexpr std::size_t kHeightOffset = 14;
inline constexpr std::size_t kBitsPerPixelOffset = 16;
inline constexpr std::size_t kDescriptorOffset = 17;
inline constexpr std::uint8_t kTrueColour = 2;
inline constexpr std::uint8_t kTopLeftOrigin = 0x20;
inline constexpr std::uint32_t kMaxSide = 0xFFFF;
}  // namespace tga_header

using tga_header::kTopLeftOrigin;
using tga_header::kTrueColour;

// The 18-byte header as written and read here (little-endian words).
struct TgaHeader {
    std::uint8_t idLength = 0;
    std::uint8_t colourMapType = 0;
    std::uint8_t imageType = kTrueColour;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t bitsPerPixel = 32;
    std::uint8_t descriptor = kTopLeftOrigin;
};

// nullopt when `image` is shorter than a header.
std::optional<TgaHeader> ReadTgaHeader(std::span<const std::uint8_t> image);
// The header's bytes into the first 18 of `image` (the colour-map specification and the
// origin stay zero).
void WriteTgaHeader(std::span<std::uint8_t> image, const TgaHeader& header);

// The TGA image of W x H BGRA pixels (top-left origin, 32 bits per pixel); no bytes when a side
// is 0 or above 65535, `pixels` is shorter than W x H x 4 bytes, or memory ran out (with that
// failure).
engine::ReportedBytes BuildTgaImage(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                    std::uint32_t height);

// The pixels of a 24- or 32-bit TGA image whose identification field and colour map are absent;
// rows come out top first. No picture for another depth, a side of 0, an image shorter than its
// header names, or when memory ran out.
PictureLoad TgaToBgra(std::span<const std::uint8_t> tga);

}  // namespace content
