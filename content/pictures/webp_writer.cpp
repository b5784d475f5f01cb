/*
 * Encodes 32-bit B, G, R, A pixels into a WebP file in memory. The pixels are imported into a
 * libwebp picture, and the encoder passes its output piece by piece to WriteToStream, which
 * appends it to a MemStream. The writer and custom pointer must be set before WebPEncode runs.
 * When the encode stops because the stream could not grow, that recorded failure is returned
 * instead of bytes.
 */
#include "content/pictures/webp_writer.h"

#include <webp/encode.h>

#include "content/pictures/mem_stream.h"

namespace content {
namespace {

int WriteToStream(const std::uint8_t* data, std::size_t count, const WebPPicture* picture) {
    // Counts above the stream's capacity are refused before the cast to unsigned, and a 0 return
    // makes WebPEncode fail.
    if (count > static_cast<std::size_t>(kMemStreamMaxCapacity)) return 0;
    return MemStreamWrite(data, 1, static_cast<unsigned>(count), picture->custom_ptr) == count ? 1 : 0;
}

// libwebp's picture, its buffers released on every way out.
struct OwnedPicture {
    WebPPicture picture{};
    OwnedPicture() = default;
    ~OwnedPicture() { WebPPictureFree(&picture); }
    OwnedPicture(const OwnedPicture&) = delete;
    OwnedPicture& operator=(const OwnedPicture&) = delete;
};

}  // namespace

engine::ReportedBytes EncodeWebp(std::span<const std::uint8_t> bgra, std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0 || width > WEBP_MAX_DIMENSION || height > WEBP_MAX_DIMENSION ||
        bgra.size() < std::uint64_t{width} * height * 4)
        return {};
    WebPConfig config;
    OwnedPicture owned;
    WebPPicture& picture = owned.picture;
    if (!WebPConfigPreset(&config, WEBP_PRESET_DEFAULT, kWebpQuality) || !WebPPictureInit(&picture)) return {};
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    // The stride is width x 4, and with width at most 16383 that is at most 65532, which fits an
    // int.
    if (!WebPPictureImportBGRA(&picture, bgra.data(), static_cast<int>(width * 4))) return {};
    MemStream stream;
    picture.writer = WriteToStream;
    picture.custom_ptr = &stream;
    if (!WebPEncode(&config, &picture)) {
        if (stream.growthFailure) return {std::nullopt, {*stream.growthFailure}};
        return {};
    }
    return {TakeMemStreamBytes(stream), {}};
}

}  // namespace content
