/*
 * Moves TGA images to and from B, G, R, A pixels through the fixed header offsets in tga_header,
 * with both 16-bit sides little-endian. BuildTgaImage writes an 18-byte header and then the pixels
 * unchanged. TgaToBgra reads such an image back: it expects the pixels right after the header and
 * turns bottom-up rows into top-first order.
 */
#include "content/pictures/tga_image.h"

#include <algorithm>
#include <string_view>  // engine/byte_reader.h uses it without including it

#include "engine/byte_reader.h"

namespace content {

using namespace tga_header;

std::optional<TgaHeader> ReadTgaHeader(std::span<const std::uint8_t> image) {
    const engine::ByteReader reader(image);
    // Both U16 results below are dereferenced unchecked, relying on this test that all 18 header
    // bytes exist.
    if (!reader.Has(0, kSize)) return std::nullopt;
    TgaHeader header;
    header.idLength = image[kIdLengthOffset];
    header.colourMapType = image[kColourMapTypeOffset];
    header.imageType = image[kImageTypeOffset];
    header.width = *reader.U16(kWidthOffset, engine::ByteOrder::Little);
    header.height = *reader.U16(kHeightOffset, engine::ByteOrder::Little);
    header.bitsPerPixel = image[kBitsPerPixelOffset];
    header.descriptor = image[kDescriptorOffset];
    return header;
}

void WriteTgaHeader(std::span<std::uint8_t> image, const TgaHeader& header) {
    // Zeroing first leaves the bytes TgaHeader has no field for, offsets 3 to 11, at zero; `image`
    // must hold at least kSize bytes.
    std::fill_n(image.begin(), kSize, 0);
    image[kIdLengthOffset] = header.idLength;
    image[kColourMapTypeOffset] = header.colourMapType;
    image[kImageTypeOffset] = header.imageType;
    engine::PutInteger<std::uint16_t>(image, kWidthOffset, header.width, engine::ByteOrder::Little);
    engine::PutInteger<std::uint16_t>(image, kHeightOffset, header.height, engine::ByteOrder::Little);
    image[kBitsPerPixelOffset] = header.bitsPerPixel;
    image[kDescriptorOffset] = header.descriptor;
}

engine::ReportedBytes BuildTgaImage(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                    std::uint32_t height) {
    // With sides capped at 65535, the 16-bit casts below keep every value exactly.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return {};
    const std::uint64_t pixelBytes = BgraByteCount(width, height);
    if (pixels.size() < pixelBytes) return {};
    engine::Expected<engine::ByteBuffer> image = engine::AllocateBuffer(kSize + pixelBytes);
    if (!image) return {std::nullopt, {image.Error()}};
    engine::ByteBuffer& tga = *image;
    tga[kImageTypeOffset] = kTrueColour;
    engine::PutInteger<std::uint16_t>(tga, kWidthOffset, static_cast<std::uint16_t>(width),
                                      engine::ByteOrder::Little);
    engine::PutInteger<std::uint16_t>(tga, kHeightOffset, static_cast<std::uint16_t>(height),
                                      engine::ByteOrder::Little);
    tga[kBitsPerPixelOffset] = 32;
    tga[kDescriptorOffset] = kTopLeftOrigin;
    // The pixels are copied as given; their B, G, R, A order and top-first rows are what the
    // 32-bit, top-left header announces.
    std::copy_n(pixels.begin(), pixelBytes, tga.begin() + kSize);
    return {std::move(tga), {}};
}

PictureLoad TgaToBgra(std::span<const std::uint8_t> tga) {
    const std::optional<TgaHeader> header = ReadTgaHeader(tga);
    if (!header) return {};
    const std::uint32_t width = header->width;
    const std::uint32_t height = header->height;
    const std::uint8_t bitsPerPixel = header->bitsPerPixel;
    // Bit 0x20 of the descriptor marks rows stored top first; without it the last stored row is
    // the picture's top.
    const bool topLeft = (header->descriptor & kTopLeftOrigin) != 0;
    if (width == 0 || height == 0 || (bitsPerPixel != 24 && bitsPerPixel != 32)) return {};
    const std::uint64_t bytesPerPixel = bitsPerPixel / 8;
    const std::uint64_t rowBytes = bytesPerPixel * width;
    const std::optional<std::span<const std::uint8_t>> stored =
        engine::ByteReader(tga).Slice(kSize, rowBytes * height);
    if (!stored) return {};

    engine::Expected<engine::ByteBuffer> pixels = engine::AllocateBuffer(BgraByteCount(width, height));
    if (!pixels) return {std::nullopt, {}, pixels.Error()};
    const std::size_t outRow = std::size_t{width} * 4;
    for (std::uint32_t y = 0; y < height; ++y) {
        // For a bottom-up image of height 4, output row 0 reads stored row 3.
        const std::uint32_t storedRow = topLeft ? y : height - 1 - y;
        const std::uint8_t* in = stored->data() + storedRow * rowBytes;
        std::uint8_t* out = pixels->data() + y * outRow;
        if (bitsPerPixel == 32) {
            // A 32-bit row is already B, G, R, A, so it is copied whole.
            std::copy_n(in, outRow, out);
            continue;
        }
        for (std::uint32_t x = 0; x < width; ++x, in += 3, out += 4) {
            std::copy_n(in, 3, out);
            // 24-bit pixels carry no alpha, so each is made opaque.
            out[3] = 255;
        }
    }
    return {BgraPicture{std::move(*pixels), width, height}};
}

}  // namespace content
