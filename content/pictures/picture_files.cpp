/*
 * Turns a picture file's bytes into B, G, R, A pixels by trying each format's check in a fixed
 * order and handing the bytes to the first reader that claims them. Bytes that no reader claims
 * are matched against the refused formats, so the result can name them. LoadPictureFile reads the
 * whole file and then decodes it the same way.
 */
#include "content/pictures/picture_files.h"

#include <string>

#include "content/pictures/bmp_reader.h"
#include "content/pictures/gif_reader.h"
#include "content/pictures/jpeg_header.h"
#include "content/pictures/jpeg_reader.h"
#include "content/pictures/png_reader.h"
#include "content/pictures/refused_picture_formats.h"
#include "content/pictures/tga_file_reader.h"
#include "content/pictures/tiff_reader.h"
#include "content/pictures/webp_reader.h"
#include "platform/atomic_file.h"

namespace content {
namespace {

PictureLoad DecodeBmpFile(std::span<const std::uint8_t> file) {
    std::string error;
    std::optional<picture_readers::DecodedPicture> decoded =
        picture_readers::DecodeBmp(file, error, picture_readers::BmpFourthByte::AlphaUnlessAllZero);
    // Any BMP failure, its error text included, becomes a plain empty load with no failure.
    if (!decoded) return {};
    return {BgraPicture{std::move(decoded->bgra), decoded->width, decoded->height}};
}

}  // namespace

PictureLoad DecodePictureFile(std::span<const std::uint8_t> file) {
    if (LooksLikePng(file)) return DecodePng(file);
    if (picture_readers::LooksLikeBmp(file)) return DecodeBmpFile(file);
    if (LooksLikeGif(file)) return DecodeGif(file);
    if (LooksLikeJpeg(file)) return DecodeJpeg(file);
    if (LooksLikeTiff(file)) return DecodeTiff(file);
    if (LooksLikeWebp(file)) return DecodeWebp(file);
    // TGA comes last because it has no signature, only a header that has to look plausible.
    if (LooksLikeTgaFile(file)) return DecodeTgaFile(file);
    return {std::nullopt, std::string(NameOfRefusedPictureFormat(file))};
}

PictureLoad LoadPictureFile(const std::filesystem::path& path) {
    const std::optional<std::vector<std::uint8_t>> bytes = platform::ReadWholeFile(path);
    // An unreadable file gives an empty load with no refused name.
    if (!bytes) return {};
    return DecodePictureFile(*bytes);
}

}  // namespace content
