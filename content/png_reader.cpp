#include "content/png_reader.h"

#include <png.h>

#include <algorithm>
#include <array>

#include "content/picture_readers/picture_limits.h"

namespace content {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The header chunk comes first: its length and name, then the fields.
constexpr std::size_t kHeaderFieldsOffset = 16;
constexpr std::size_t kBitDepthOffset = kHeaderFieldsOffset + 8;
constexpr std::size_t kColourTypeOffset = kHeaderFieldsOffset + 9;
// zlib's stated bound: deflate compresses at most 1032 to 1.
constexpr std::uint64_t kMaxInflateRatio = 1032;

std::uint64_t ChannelsOf(std::uint8_t colourType) {
    switch (colourType) {
        case 2:
            return 3;
        case 4:
            return 2;
        case 6:
            return 4;
        default:  // grey, palette
            return 1;
    }
}

// True when the filtered rows of the declared picture can come out of a file this long.
bool RowsFitTheFile(std::span<const std::uint8_t> file, std::uint64_t width, std::uint64_t height) {
    if (file.size() <= kColourTypeOffset) return false;
    const std::uint64_t bitsPerPixel = file[kBitDepthOffset] * ChannelsOf(file[kColourTypeOffset]);
    const std::uint64_t rowBytes = (width * bitsPerPixel + 7) / 8 + 1;  // and the filter byte
    return height * rowBytes <= file.size() * kMaxInflateRatio;
}

struct ImageGuard {
    png_image& image;
    ~ImageGuard() { png_image_free(&image); }
};

}  // namespace

bool LooksLikePng(std::span<const std::uint8_t> file) {
    return file.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), file.begin());
}

std::optional<BgraPicture> DecodePng(std::span<const std::uint8_t> file) {
    if (!LooksLikePng(file)) return std::nullopt;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const ImageGuard guard{image};
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return std::nullopt;
    if (!picture_readers::SidesWithinLimits(image.width, image.height) ||
        !RowsFitTheFile(file, image.width, image.height))
        return std::nullopt;
    image.format = PNG_FORMAT_BGRA;
    // Editors store 16-bit channels in the same encoding as 8-bit ones, not as linear light.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    std::optional<engine::ByteBuffer> pixels = engine::CallocOrWarn(BgraByteCount(image.width, image.height));
    if (!pixels) return std::nullopt;
    if (!png_image_finish_read(&image, nullptr, pixels->data(), 0, nullptr)) return std::nullopt;
    return BgraPicture{std::move(*pixels), image.width, image.height};
}

}  // namespace content
