#include "content/textures/dxt_decoder.h"

#include <array>
#include <bit>
#include <cstring>

namespace content {
namespace {

constexpr std::array<std::uint8_t, 32> MakeExpand5() {
    std::array<std::uint8_t, 32> table{};
    for (unsigned v = 0; v < 32; ++v) table[v] = static_cast<std::uint8_t>(v * 255 / 31);
    return table;
}
constexpr std::array<std::uint8_t, 64> MakeExpand6() {
    std::array<std::uint8_t, 64> table{};
    for (unsigned v = 0; v < 64; ++v) table[v] = static_cast<std::uint8_t>(v * 255 / 63);
    return table;
}
constexpr std::array<std::uint8_t, 32> kExpand5 = MakeExpand5();
constexpr std::array<std::uint8_t, 64> kExpand6 = MakeExpand6();
constexpr std::array<std::uint8_t, 4> kAlphaLevels = {0x00, 0x55, 0xAA, 0xFF};

// Pixels travel as 32-bit words whose bytes are B, G, R, A in memory, whatever the host order.
// They are put together in registers: bytes stored one by one and read back as a word would
// stall the processor on every block.
constexpr std::uint32_t PixelWord(unsigned b, unsigned g, unsigned r, unsigned a) {
    if constexpr (std::endian::native == std::endian::little) return b | g << 8 | r << 16 | a << 24;
    return a | r << 8 | g << 16 | b << 24;
}

std::uint16_t Word(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

struct Colour {
    unsigned b, g, r;
};

Colour Expand(std::uint16_t colour) {
    return {kExpand5[colour & 0x1F], kExpand6[(colour >> 5) & 0x3F], kExpand5[colour >> 11]};
}

// The four palette entries of a colour block: with alpha for modes 1 and 2, with alpha 0 for
// modes 3 and 5, whose alpha comes from the block's alpha part; all opaque when `Opaque`.
template <int Mode, bool Opaque>
std::array<std::uint32_t, 4> Palette(const std::uint8_t* block) {
    const std::uint16_t c0 = Word(block);
    const std::uint16_t c1 = Word(block + 2);
    const Colour p0 = Expand(c0);
    const Colour p1 = Expand(c1);
    constexpr unsigned alpha = Mode > 2 && !Opaque ? 0 : 255;
    // Mode 1 with c0 <= c1 makes index 3 transparent, whatever colour it has.
    const unsigned alpha3 = Mode == 1 && !Opaque && c0 <= c1 ? 0 : alpha;
    std::array<std::uint32_t, 4> palette{PixelWord(p0.b, p0.g, p0.r, alpha),
                                         PixelWord(p1.b, p1.g, p1.r, alpha), 0, PixelWord(0, 0, 0, alpha3)};
    if (Mode > 2 || c0 >= c1) {
        palette[2] =
            PixelWord((2 * p0.b + p1.b + 1) / 3, (2 * p0.g + p1.g + 1) / 3, (2 * p0.r + p1.r + 1) / 3, alpha);
        palette[3] = PixelWord((p0.b + 2 * p1.b + 1) / 3, (p0.g + 2 * p1.g + 1) / 3,
                               (p0.r + 2 * p1.r + 1) / 3, alpha3);
    } else {
        palette[2] = PixelWord((p0.b + p1.b) / 2, (p0.g + p1.g) / 2, (p0.r + p1.r) / 2, alpha);
    }
    return palette;
}

std::uint32_t AlphaWord(unsigned alpha) { return PixelWord(0, 0, 0, alpha); }

// The alpha words a 16-byte block's pixels pick from: 8 interpolated values for mode 5, the
// 4 fixed levels for mode 3.
std::array<std::uint32_t, 8> AlphaTable(const std::uint8_t* block, int mode) {
    std::array<std::uint32_t, 8> table{};
    if (mode == 3) {
        for (unsigned k = 0; k < 4; ++k) table[k] = AlphaWord(kAlphaLevels[k]);
        return table;
    }
    const unsigned a0 = block[0];
    const unsigned a1 = block[1];
    table[0] = AlphaWord(a0);
    table[1] = AlphaWord(a1);
    if (a0 > a1) {
        for (unsigned k = 2; k < 8; ++k) table[k] = AlphaWord(((8 - k) * a0 + (k - 1) * a1 + 3) / 7);
    } else {
        for (unsigned k = 2; k < 6; ++k) table[k] = AlphaWord(((6 - k) * a0 + (k - 1) * a1 + 2) / 5);
        table[6] = AlphaWord(0);
        table[7] = AlphaWord(255);
    }
    return table;
}

// Every pixel's 3-bit index into the alpha table, pixel n at bits 3n: mode 5 stores them so in
// bytes 2 to 7; mode 3 has 2-bit levels in bytes 4 to 7.
std::uint64_t AlphaIndices(const std::uint8_t* block, int mode) {
    std::uint64_t indices = 0;
    if (mode == 3) {
        for (int n = 0; n < 16; ++n)
            indices |= std::uint64_t{(block[4 + n / 4] >> (2 * (n % 4))) & 3u} << (3 * n);
        return indices;
    }
    for (int i = 0; i < 6; ++i) indices |= std::uint64_t{block[2 + i]} << (8 * i);
    return indices;
}

template <int Mode, bool Opaque>
void DecodeColourBlock(std::uint8_t* topLeft, std::size_t rowStride, const std::uint8_t* block) {
    const std::array<std::uint32_t, 4> palette = Palette<Mode, Opaque>(block);
    for (int row = 0; row < 4; ++row) {
        const unsigned indices = block[4 + row];
        const std::array<std::uint32_t, 4> pixels = {palette[indices & 3], palette[(indices >> 2) & 3],
                                                     palette[(indices >> 4) & 3], palette[indices >> 6]};
        std::memcpy(topLeft + row * rowStride, pixels.data(), 16);
    }
}

template <int Mode>
void DecodeAlphaColourBlock(std::uint8_t* topLeft, std::size_t rowStride, const std::uint8_t* block) {
    const std::array<std::uint32_t, 8> alpha = AlphaTable(block, Mode);
    std::uint64_t alphaIndices = AlphaIndices(block, Mode);
    const std::uint8_t* colour = block + 8;
    const std::array<std::uint32_t, 4> palette = Palette<Mode, false>(colour);
    for (int row = 0; row < 4; ++row, alphaIndices >>= 12) {
        const unsigned indices = colour[4 + row];
        const std::array<std::uint32_t, 4> pixels = {
            palette[indices & 3] | alpha[alphaIndices & 7],
            palette[(indices >> 2) & 3] | alpha[(alphaIndices >> 3) & 7],
            palette[(indices >> 4) & 3] | alpha[(alphaIndices >> 6) & 7],
            palette[indices >> 6] | alpha[(alphaIndices >> 9) & 7]};
        std::memcpy(topLeft + row * rowStride, pixels.data(), 16);
    }
}

// One mode's blocks, the mode and the alpha fixed at compile time so that the block loop
// carries no test of them. Opaque 16-byte blocks skip their alpha part.
template <int Mode, bool Opaque>
void DecodeBlocks(std::uint8_t* pixels, const std::uint8_t* block, std::uint64_t blocksWide,
                  std::uint64_t blocksHigh, std::size_t rowStride) {
    constexpr std::size_t blockBytes = Mode <= 2 ? 8 : 16;
    for (std::uint64_t by = 0; by < blocksHigh; ++by) {
        std::uint8_t* rowStart = pixels + by * 4 * rowStride;
        for (std::uint64_t bx = 0; bx < blocksWide; ++bx, block += blockBytes) {
            if constexpr (Mode <= 2)
                DecodeColourBlock<Mode, Opaque>(rowStart + bx * 16, rowStride, block);
            else if constexpr (Opaque)
                DecodeColourBlock<Mode, true>(rowStart + bx * 16, rowStride, block + 8);
            else
                DecodeAlphaColourBlock<Mode>(rowStart + bx * 16, rowStride, block);
        }
    }
}

template <bool Opaque>
void DecodeBlocksOfMode(int mode, std::uint8_t* pixels, const std::uint8_t* blocks, std::uint64_t blocksWide,
                        std::uint64_t blocksHigh, std::size_t rowStride) {
    switch (mode) {
        case 1: return DecodeBlocks<1, Opaque>(pixels, blocks, blocksWide, blocksHigh, rowStride);
        case 2: return DecodeBlocks<2, Opaque>(pixels, blocks, blocksWide, blocksHigh, rowStride);
        case 3: return DecodeBlocks<3, Opaque>(pixels, blocks, blocksWide, blocksHigh, rowStride);
        default: return DecodeBlocks<5, Opaque>(pixels, blocks, blocksWide, blocksHigh, rowStride);
    }
}

}  // namespace

std::size_t DxtBlockBytes(int mode) {
    if (mode == 1 || mode == 2) return 8;
    return mode == 3 || mode == 5 ? 16 : 0;
}

bool DecodeDxtBlocks(std::span<std::uint8_t> pixels, std::span<const std::uint8_t> blocks,
                     std::uint32_t width, std::uint32_t height, int mode, DecodedAlpha alpha) {
    const std::size_t blockBytes = DxtBlockBytes(mode);
    if (blockBytes == 0) return false;
    const std::uint64_t blocksWide = width / 4;
    const std::uint64_t blocksHigh = height / 4;
    const std::uint64_t rowStride = std::uint64_t{width} * 4;
    if (pixels.size() < rowStride * height || blocks.size() < blocksWide * blocksHigh * blockBytes)
        return false;
    if (alpha == DecodedAlpha::Opaque)
        DecodeBlocksOfMode<true>(mode, pixels.data(), blocks.data(), blocksWide, blocksHigh, rowStride);
    else
        DecodeBlocksOfMode<false>(mode, pixels.data(), blocks.data(), blocksWide, blocksHigh, rowStride);
    return true;
}

}  // namespace content
