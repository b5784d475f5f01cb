/*
 * Decodes DXT-style compressed images, 4×4 blocks at a time, into 32-bit B, G, R, A pixels. Each
 * block holds two 5:6:5 end colours. These are widened through lookup tables into a four-entry
 * palette, and 2-bit indices pick one entry per pixel. Modes 1 and 2 use 8-byte colour-only
 * blocks. Modes 3 and 5 put an 8-byte alpha part before the colour part: mode 3 maps 2-bit codes
 * to four fixed levels, and mode 5 interpolates between two alpha end values with 3-bit indices.
 */
#include "content/dxt_decoder.h"

#include <array>
#include <cstring>

namespace content {
namespace {

constexpr std::array<std::uint8_t, 32> MakeExpand5() {
    std::array<std::uint8_t, 32> table{};
    // Scales 5 bits to 8 bits: 31 gives 255, and 16 gives 4080 / 31 = 131.
    for (unsigned v = 0; v < 32; ++v) table[v] = static_cast<std::uint8_t>(v * 255 / 31);
    return table;
}
constexpr std::array<std::uint8_t, 64> MakeExpand6() {
    std::array<std::uint8_t, 64> table{};
    // Scales 6 bits to 8 bits: 63 gives 255, and 32 gives 8160 / 63 = 129.
    for (unsigned v = 0; v < 64; ++v) table[v] = static_cast<std::uint8_t>(v * 255 / 63);
    return table;
}
constexpr std::array<std::uint8_t, 32> kExpand5 = MakeExpand5();
constexpr std::array<std::uint8_t, 64> kExpand6 = MakeExpand6();
// Four evenly spaced alpha levels for mode 3's 2-bit codes.
constexpr std::array<std::uint8_t, 4> kAlphaLevels = {0x00, 0x55, 0xAA, 0xFF};

using Pixel = std::array<std::uint8_t, 4>;  // B, G, R, A

std::uint16_t Word(const std::uint8_t* bytes) {
    // Little-endian 16-bit word.
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

Pixel Expand(std::uint16_t colour) {
    // Bits 0-4 are blue, 5-10 green and 11-15 red; alpha is opaque. For example, 0xF800 gives B 0,
    // G 0, R 255.
    return {kExpand5[colour & 0x1F], kExpand6[(colour >> 5) & 0x3F], kExpand5[colour >> 11], 255};
}

// The four palette entries of a colour block, alpha included for modes 1 and 2.
std::array<Pixel, 4> Palette(const std::uint8_t* block, int mode) {
    const std::uint16_t c0 = Word(block);
    const std::uint16_t c1 = Word(block + 2);
    // Entry 3 starts as opaque black, which the three-colour palette keeps.
    std::array<Pixel, 4> palette{Expand(c0), Expand(c1), Pixel{}, Pixel{0, 0, 0, 255}};
    const Pixel& p0 = palette[0];
    const Pixel& p1 = palette[1];
    // Four colours: entries at one third and two thirds, rounded. With p0 = 255 and p1 = 0 they
    // are (510 + 1) / 3 = 170 and (255 + 1) / 3 = 85.
    if (mode > 2 || c0 >= c1) {
        for (int ch = 0; ch < 3; ++ch) {
            palette[2][ch] = static_cast<std::uint8_t>((2 * p0[ch] + p1[ch] + 1) / 3);
            palette[3][ch] = static_cast<std::uint8_t>((p0[ch] + 2 * p1[ch] + 1) / 3);
        }
    } else {
        // Three colours: entry 2 is the midpoint, rounded down.
        for (int ch = 0; ch < 3; ++ch) palette[2][ch] = static_cast<std::uint8_t>((p0[ch] + p1[ch]) / 2);
    }
    // Entry 2 started as Pixel{} with alpha 0, so it is made opaque here.
    palette[2][3] = 255;
    // Only mode 1 gives transparency; the other modes keep every palette entry opaque.
    if (mode == 1 && c0 <= c1) palette[3][3] = 0;
    return palette;
}

// The alpha of the 16 pixels of a 16-byte block's alpha part, in row-major order.
std::array<std::uint8_t, 16> AlphaOf(const std::uint8_t* block, int mode) {
    std::array<std::uint8_t, 16> alpha{};
    if (mode == 3) {
        // Byte 4 + row holds four 2-bit codes, with column 0 in the lowest bits.
        for (int n = 0; n < 16; ++n) alpha[n] = kAlphaLevels[(block[4 + n / 4] >> (2 * (n % 4))) & 3];
        return alpha;
    }
    const unsigned a0 = block[0];
    const unsigned a1 = block[1];
    std::array<std::uint8_t, 8> table{static_cast<std::uint8_t>(a0), static_cast<std::uint8_t>(a1)};
    // Eight alpha values, six of them interpolated with rounding. With a0 = 255 and a1 = 0, entry
    // 2 is (6 × 255 + 3) / 7 = 219.
    if (a0 > a1) {
        for (unsigned k = 2; k < 8; ++k)
            table[k] = static_cast<std::uint8_t>(((8 - k) * a0 + (k - 1) * a1 + 3) / 7);
    } else {
        // Six alpha values, with fixed 0 and 255 in entries 6 and 7. With a0 = 0 and a1 = 255,
        // entry 2 is (255 + 2) / 5 = 51.
        for (unsigned k = 2; k < 6; ++k)
            table[k] = static_cast<std::uint8_t>(((6 - k) * a0 + (k - 1) * a1 + 2) / 5);
        table[6] = 0;
        table[7] = 255;
    }
    std::uint64_t indices = 0;
    // Bytes 2-7 form 48 bits, little-endian; pixel n uses bits 3n to 3n + 2.
    for (int i = 0; i < 6; ++i) indices |= std::uint64_t{block[2 + i]} << (8 * i);
    for (int n = 0; n < 16; ++n) alpha[n] = table[(indices >> (3 * n)) & 7];
    return alpha;
}

void DecodeColourBlock(std::uint8_t* topLeft, std::size_t rowStride, const std::uint8_t* block, int mode) {
    const std::array<Pixel, 4> palette = Palette(block, mode);
    for (int row = 0; row < 4; ++row) {
        std::uint8_t* out = topLeft + row * rowStride;
        // One byte per row: four 2-bit palette indices, with column 0 in the lowest bits.
        const std::uint8_t indices = block[4 + row];
        for (int column = 0; column < 4; ++column)
            std::memcpy(out + 4 * column, palette[(indices >> (2 * column)) & 3].data(), 4);
    }
}

void DecodeAlphaColourBlock(std::uint8_t* topLeft, std::size_t rowStride, const std::uint8_t* block,
                            int mode) {
    const std::array<std::uint8_t, 16> alpha = AlphaOf(block, mode);
    // The colour part follows the 8-byte alpha part.
    const std::uint8_t* colour = block + 8;
    // Modes 3 and 5 always build the four-colour palette; each pixel's alpha is then replaced from
    // the alpha part.
    std::array<Pixel, 4> palette = Palette(colour, mode);
    for (int row = 0; row < 4; ++row) {
        std::uint8_t* out = topLeft + row * rowStride;
        const std::uint8_t indices = colour[4 + row];
        for (int column = 0; column < 4; ++column) {
            Pixel pixel = palette[(indices >> (2 * column)) & 3];
            pixel[3] = alpha[4 * row + column];
            std::memcpy(out + 4 * column, pixel.data(), 4);
        }
    }
}

}  // namespace

bool DecodeDxtBlocks(std::span<std::uint8_t> pixels, std::span<const std::uint8_t> blocks,
                     std::uint32_t width, std::uint32_t height, int mode) {
    if (mode != 1 && mode != 2 && mode != 3 && mode != 5) return false;
    const std::size_t blockBytes = mode <= 2 ? 8 : 16;
    // Only whole blocks are decoded: width 10 gives 2 blocks across, covering columns 0 to 7.
    const std::uint64_t blocksWide = width / 4;
    const std::uint64_t blocksHigh = height / 4;
    const std::uint64_t rowStride = std::uint64_t{width} * 4;
    // Sizes are computed in 64 bits, so large dimensions do not wrap before the comparison.
    if (pixels.size() < rowStride * height || blocks.size() < blocksWide * blocksHigh * blockBytes)
        return false;

    const std::uint8_t* block = blocks.data();
    for (std::uint64_t by = 0; by < blocksHigh; ++by) {
        // Each block row starts four pixel rows down. bx × 16 steps four pixels of 4 bytes each.
        std::uint8_t* rowStart = pixels.data() + by * 4 * rowStride;
        for (std::uint64_t bx = 0; bx < blocksWide; ++bx, block += blockBytes) {
            if (blockBytes == 8)
                DecodeColourBlock(rowStart + bx * 16, rowStride, block, mode);
            else
                DecodeAlphaColourBlock(rowStart + bx * 16, rowStride, block, mode);
        }
    }
    return true;
}

}  // namespace content
