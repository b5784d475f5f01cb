/*
 * Chooses a decoder by testing signatures in a fixed order: PNG, BMP, GIF, JPEG, then TGA. The
 * first match decodes, and a file none of them claims gets no picture plus the name
 * NameOfRefusedPictureFormat gives it. A JPEG's declared size is checked against the file's length
 * before FreeImage decodes it. Encoding always builds a TGA image first and converts it only for
 * other extensions.
 */
#include "content/picture_files.h"

#include <algorithm>
#include <string>

#include "content/freeimage_pictures.h"
#include "content/gif_reader.h"
#include "content/jpeg_header.h"
#include "content/picture_readers/bmp_reader.h"
#include "content/png_reader.h"
#include "content/refused_picture_formats.h"
#include "content/tga_file_reader.h"
#include "content/tga_image.h"
#include "platform/atomic_file.h"

namespace content {
namespace {

// A truncated JPEG decodes to its full declared size, so its length bounds the size only by
// this many pixels per byte (a plain one-colour picture needs about 200).
constexpr std::uint64_t kMaxJpegPixelsPerByte = 1024;

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    // Only ASCII capitals change; the unsigned char parameter keeps bytes above 127 from turning
    // negative.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return lower;
}

std::optional<BgraPicture> DecodeBmpFile(std::span<const std::uint8_t> file) {
    std::string error;
    std::optional<picture_readers::DecodedPicture> decoded =
        picture_readers::DecodeBmp(file, error, picture_readers::BmpFourthByte::AlphaUnlessAllZero);
    if (!decoded) return std::nullopt;
    return BgraPicture{std::move(decoded->bgra), decoded->width, decoded->height};
}

std::optional<BgraPicture> DecodeJpegFile(std::span<const std::uint8_t> file) {
    const std::optional<JpegSize> size = ReadJpegSize(file);
    // A 100-byte file declaring 1000 x 1000 asks for 1,000,000 pixels, above 100 * 1024 = 102,400,
    // so it is refused before anything is allocated.
    if (!size || !picture_readers::SidesWithinLimits(size->width, size->height) ||
        std::uint64_t{size->width} * size->height > file.size() * kMaxJpegPixelsPerByte)
        return std::nullopt;
    return DecodeJpegWithFreeImage(file);
}

}  // namespace

PictureLoad DecodePictureFile(std::span<const std::uint8_t> file) {
    if (LooksLikePng(file)) return {DecodePng(file), {}};
    if (picture_readers::LooksLikeBmp(file)) return {DecodeBmpFile(file), {}};
    if (LooksLikeGif(file)) return {DecodeGif(file), {}};
    if (LooksLikeJpeg(file)) return {DecodeJpegFile(file), {}};
    if (LooksLikeTgaFile(file)) return {DecodeTgaFile(file), {}};
    return {std::nullopt, std::string(NameOfRefusedPictureFormat(file))};
}

PictureLoad LoadPictureFile(const std::filesystem::path& path) {
    const std::optional<std::vector<std::uint8_t>> bytes = platform::ReadWholeFile(path);
    // An unreadable file gives no picture and no refusal message.
    if (!bytes) return {};
    return DecodePictureFile(*bytes);
}

std::optional<BgraPicture> LoadImageFileAsBgra(const std::filesystem::path& path) {
    return LoadPictureFile(path).picture;
}

std::optional<engine::ByteBuffer> EncodeBgraImage(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                                  std::uint32_t height, std::string_view extension) {
    std::optional<engine::ByteBuffer> tga = BuildTgaImage(pixels, width, height);
    // A failed TGA build ends here for every extension.
    if (!tga || LowerCase(extension) == "tga") return tga;
    return ConvertImageInMemory(*tga, extension);
}

}  // namespace content
