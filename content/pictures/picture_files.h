#pragma once
// Picture files to and from 32-bit pixels. Pictures from outside are decoded by checked
// readers of our own (BMP, TGA, GIF) and, behind our checks of their declared sizes, by libpng
// (PNG), libjpeg (JPEG), libtiff (TIFF) and libwebp (WebP); every other format is refused by
// name. Pictures are written by writers of our own (BMP, TGA) and by libpng, libjpeg, libtiff
// and libwebp, all in memory; an extension none of them writes is refused by name.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/pictures/bgra_picture.h"
#include "engine/failure.h"

namespace content {

// What became of a picture file: its pixels, or none and, when the file is a picture of a format
// this program does not decode, that format's name, or when memory ran out for its pixels, that
// failure for the caller to show before its own message.
struct PictureLoad {
    PictureLoad() = default;
    PictureLoad(std::optional<BgraPicture> picture, std::string refusedFormat = {},
                std::optional<engine::Failure> failure = {})
        : picture(std::move(picture)), refusedFormat(std::move(refusedFormat)), failure(std::move(failure)) {}

    std::optional<BgraPicture> picture;
    std::string refusedFormat;
    std::optional<engine::Failure> failure;
};

// The picture in `file` as 32-bit B, G, R, A, whatever its pixel form (palette, grey, 16 bits
// per channel, bit fields). No picture when the bytes cannot be decoded, name a size beyond
// the picture limits or beyond what the file can hold, or are of a refused format, or memory ran
// out for the pixels.
PictureLoad DecodePictureFile(std::span<const std::uint8_t> file);
// The same for the file at `path`; no picture when it cannot be read.
PictureLoad LoadPictureFile(const std::filesystem::path& path);

// The bytes of a picture file, or none and, when no writer here writes the format asked for,
// its extension in upper case for the refusal, or the failures of a writer that memory ran out for.
struct EncodedPicture {
    std::optional<engine::ByteBuffer> result;
    std::string refusedFormat;
    std::vector<engine::Failure> failures;
};

// The picture file of W x H B, G, R, A pixels in the format `extension` names, without its dot
// and in any letter case: "png" (RGBA, or RGB when opaque), "bmp" (32 bits), "jpg", "jpeg",
// "jpe" or "jif" (alpha dropped), "tif" or "tiff", "webp" (lossy), "tga" or "targa" (the TGA
// image itself). No bytes when the size does not fit the format or `pixels` is short of it.
EncodedPicture EncodeBgraImage(std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height,
                               std::string_view extension);

// The picture in `image` (any format DecodePictureFile decodes) as a file of the format
// `targetExtension` names; no bytes when it is no picture or as EncodeBgraImage, or when memory
// ran out for its pixels (with that failure).
EncodedPicture ConvertImageInMemory(std::span<const std::uint8_t> image, std::string_view targetExtension);

}  // namespace content
