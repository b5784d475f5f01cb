#pragma once
// A BMP reader that checks every field against the file before it allocates: uncompressed
// palette pictures of 1, 4 and 8 bits, 16-bit pictures (5-5-5 or bit fields), 24-bit pictures
// and 32-bit pictures (the fourth byte as alpha, or bit fields with or without an alpha mask),
// top-down or bottom-up. 24-bit rows may also lie back to back, as some writers store them.
// Whether a fourth byte of 0 in every pixel is alpha or no alpha at all is the caller's choice.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "content/pictures/picture_limits.h"

namespace picture_readers {

inline constexpr std::uint32_t kBmpUncompressed = 0;
inline constexpr std::uint32_t kBmpBitFields = 3;
inline constexpr std::uint32_t kBmpAlphaBitFields = 6;

// The fields of the headers that decide how the pixels are read.
struct BmpHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool topDown = false;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t infoSize = 0;
    std::uint64_t pixelOffset = 0;
};

// True when the file begins with the BMP signature.
bool LooksLikeBmp(std::span<const std::uint8_t> file);

// The header of a BMP this reader can decode, or nullopt with the reason in `error`.
std::optional<BmpHeader> ReadBmpHeader(std::span<const std::uint8_t> file, std::string& error);

// What the fourth byte of an uncompressed 32-bit pixel stands for.
enum class BmpFourthByte {
    Alpha,               // always its alpha: the files the workbench writes for the converter
    AlphaUnlessAllZero,  // its alpha, but 0 in every pixel means the writer kept no alpha there
};

// The picture, or nullopt with the reason in `error`; nothing is allocated before the file is
// known to hold every pixel its header names.
std::optional<DecodedPicture> DecodeBmp(std::span<const std::uint8_t> file, std::string& error,
                                        BmpFourthByte fourthByte = BmpFourthByte::Alpha);

}  // namespace picture_readers
