/*
 * Turns a BMP file into an RgbaImage. The content layer's reader checks the header and decodes the
 * pixels; this accepts only uncompressed 24- and 32-bit files and reorders the decoded BGRA bytes
 * into RGBA.
 */
#include "plugins/texconv/bmp_reader.h"

#include <utility>

#include "content/pictures/bmp_reader.h"

namespace texconv {

std::optional<RgbaImage> ReadBmp(std::span<const std::uint8_t> file, std::string& error) {
    const std::optional<picture_readers::BmpHeader> header = picture_readers::ReadBmpHeader(file, error);
    if (!header) return std::nullopt;
    if (header->compression != picture_readers::kBmpUncompressed ||
        (header->bitCount != 24 && header->bitCount != 32)) {
        error = "only uncompressed 24- and 32-bit BMP files are read";
        return std::nullopt;
    }
    std::optional<picture_readers::DecodedPicture> picture = picture_readers::DecodeBmp(file, error);
    if (!picture) return std::nullopt;
    RgbaImage image{static_cast<int>(picture->width), static_cast<int>(picture->height),
                    std::move(picture->bgra)};
    // Swaps the blue and red bytes of each 4-byte pixel; the at + 3 < size test stops before any
    // trailing partial pixel.
    for (std::size_t at = 0; at + 3 < image.rgba.size(); at += 4)
        std::swap(image.rgba[at], image.rgba[at + 2]);
    return image;
}

}  // namespace texconv
