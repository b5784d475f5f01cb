#include "content/pictures/webp_reader.h"

#include <webp/decode.h>

#include <algorithm>
#include <string_view>

#include "content/pictures/picture_limits.h"

namespace content {
namespace {

constexpr std::string_view kRiff = "RIFF";
constexpr std::string_view kWebp = "WEBP";
constexpr std::size_t kWebpOffset = 8;
// libwebp's lossless decoder holds the whole picture once more while it decodes (and the alpha
// of a lossy one twice at a quarter of the size), so that a WebP stays within the pixel cap's
// memory only at half its pixels.
constexpr std::uint64_t kMaxWebpPixels = picture_readers::kMaxPicturePixels / 2;

bool HasAt(std::span<const std::uint8_t> file, std::size_t offset, std::string_view text) {
    return file.size() >= offset + text.size() &&
           std::equal(text.begin(), text.end(), file.begin() + offset,
                      [](char expected, std::uint8_t actual) {
                          return static_cast<std::uint8_t>(expected) == actual;
                      });
}

}  // namespace

bool LooksLikeWebp(std::span<const std::uint8_t> file) {
    return HasAt(file, 0, kRiff) && HasAt(file, kWebpOffset, kWebp);
}

PictureLoad DecodeWebp(std::span<const std::uint8_t> file) {
    WebPBitstreamFeatures features{};
    if (WebPGetFeatures(file.data(), file.size(), &features) != VP8_STATUS_OK) return {};
    if (features.has_animation) return {std::nullopt, "WebP (animated)"};
    if (features.width <= 0 || features.height <= 0) return {};
    const auto width = static_cast<std::uint32_t>(features.width);
    const auto height = static_cast<std::uint32_t>(features.height);
    if (!picture_readers::SidesWithinLimits(width, height) || std::uint64_t{width} * height > kMaxWebpPixels)
        return {};
    engine::Expected<engine::ByteBuffer> pixels = engine::AllocateBuffer(BgraByteCount(width, height));
    if (!pixels) return {std::nullopt, {}, pixels.Error()};
    if (!WebPDecodeBGRAInto(file.data(), file.size(), pixels->data(), pixels->size(),
                            static_cast<int>(width * 4)))
        return {};
    return {BgraPicture{std::move(*pixels), width, height}, {}};
}

}  // namespace content
