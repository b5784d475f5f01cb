#pragma once
// Picture files to and from 32-bit pixels. Pictures from outside are decoded by checked
// readers of our own (BMP, TGA, GIF) and, behind our checks of their declared sizes, by libpng
// (PNG), libjpeg (JPEG), libtiff (TIFF) and libwebp (WebP); every other format is refused by
// name. Encoding goes through FreeImage, driven entirely in memory.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "content/pictures/bgra_picture.h"

namespace content {

// What became of a picture file: its pixels, or none and, when the file is a picture of a format
// this program does not decode, that format's name.
struct PictureLoad {
    std::optional<BgraPicture> picture;
    std::string refusedFormat;
};

// The picture in `file` as 32-bit B, G, R, A, whatever its pixel form (palette, grey, 16 bits
// per channel, bit fields). No picture when the bytes cannot be decoded, name a size beyond
// the picture limits or beyond what the file can hold, or are of a refused format.
PictureLoad DecodePictureFile(std::span<const std::uint8_t> file);
// The same for the file at `path`; no picture when it cannot be read.
PictureLoad LoadPictureFile(const std::filesystem::path& path);

// The picture in the file at `path`, or nullopt (no message) when LoadPictureFile gives none.
std::optional<BgraPicture> LoadImageFileAsBgra(const std::filesystem::path& path);

// The bytes of a picture file of the format `extension` names (without its dot): "tga" in any
// letter case gives the TGA image itself. nullopt when FreeImage cannot write that format from a
// 32-bit picture, or the size does not fit a TGA image.
std::optional<engine::ByteBuffer> EncodeBgraImage(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                                  std::uint32_t height, std::string_view extension);

// The picture in `image` (any format DecodePictureFile decodes) as a file of the format
// `targetExtension` names; nullopt when it is no picture, the target cannot be written, or the
// picture is larger than a TGA image can hold.
std::optional<engine::ByteBuffer> ConvertImageInMemory(std::span<const std::uint8_t> image,
                                                       std::string_view targetExtension);

}  // namespace content
