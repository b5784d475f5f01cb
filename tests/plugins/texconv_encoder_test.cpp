/*
 * Tests the texconv block encoders by encoding 4x4 blocks and decoding them again with the game's
 * DXT decoder. Each decoded pixel is then compared with its source, either against error bounds
 * found by brute force or against libsquish. The block helpers build RGBA sources, EncodeAndDecode
 * returns both the bytes and the decoded B, G, R, A pixels, and ColourError swaps the channel
 * order when it compares the two. The colour tests cover one colour, two colours, the three-colour
 * mode, one-bit alpha and pixels outside the picture, and the alpha tests cover the eight- and
 * six-value modes. The whole-level tests compare PSNR, re-encoding drift and the cluster-fit
 * option.
 */
#include <gtest/gtest.h>
#include <squish.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "content/textures/dxt_decoder.h"
#include "plugins/texconv/alpha_block_encoder.h"
#include "plugins/texconv/block_compressor.h"
#include "plugins/texconv/colour_block_encoder.h"
#include "plugins/texconv/command_line.h"
#include "plugins/texconv/palette_match.h"
#include "tests/fixtures/picture_builder.h"

namespace {

using fixtures::Bytes;
using texconv::BlockPixels;

// The game decoder's expansion of 5- and 6-bit codes.
int Expand5(int code) { return code * 255 / 31; }
// Integer division truncates, so Expand5(3) = 765 / 31 = 24, Expand5(17) = 139 and Expand6(40) =
// 10200 / 63 = 161; the tests expect these exact values back.
int Expand6(int code) { return code * 255 / 63; }

struct Rgb {
    int r, g, b;
};

// A colour the decoder shows exactly: the expansion of the codes.
Rgb Exact(int r5, int g6, int b5) { return {Expand5(r5), Expand6(g6), Expand5(b5)}; }

// Packs 16 pixels in row-major order as R, G, B, A bytes; values outside 0..255 would wrap in the
// casts, so callers keep to that range.
BlockPixels Block(const std::array<Rgb, 16>& colours, const std::array<int, 16>& alpha) {
    BlockPixels block;
    for (int n = 0; n < 16; ++n) {
        block.rgba[4 * n] = static_cast<std::uint8_t>(colours[n].r);
        block.rgba[4 * n + 1] = static_cast<std::uint8_t>(colours[n].g);
        block.rgba[4 * n + 2] = static_cast<std::uint8_t>(colours[n].b);
        block.rgba[4 * n + 3] = static_cast<std::uint8_t>(alpha[n]);
    }
    return block;
}
BlockPixels Opaque(const std::array<Rgb, 16>& colours) {
    std::array<int, 16> alpha;
    alpha.fill(255);
    return Block(colours, alpha);
}
std::array<Rgb, 16> Filled(Rgb colour) {
    std::array<Rgb, 16> colours;
    colours.fill(colour);
    return colours;
}

// Opaque DXT1, DXT1 with one-bit cut-out alpha, and DXT5 with its separate alpha half.
enum class Kind { Dxt1Opaque, Dxt1CutOut, Dxt5 };

// Encodes the block and decodes it with the game's decoder: 16 pixels of B, G, R, A.
struct Encoded {
    Bytes bytes;
    Bytes decoded;
};
Encoded EncodeAndDecode(const BlockPixels& block, Kind kind) {
    // A DXT5 block is 16 bytes (8 of alpha, then 8 of colour) and a DXT1 block is 8; the decoded
    // buffer is 16 pixels of 4 bytes.
    Encoded result{Bytes(kind == Kind::Dxt5 ? 16 : 8), Bytes(64)};
    if (kind == Kind::Dxt5) {
        texconv::EncodeAlphaBlock(block, result.bytes.data());
        // The colour half of DXT5 gets false and DXT1 gets true; the three-colour test below
        // expects four-colour word order in DXT5, and the one-bit alpha tests rely on DXT1's flag.
        texconv::EncodeColourBlock(block, false, result.bytes.data() + 8);
    } else {
        texconv::EncodeColourBlock(block, true, result.bytes.data());
    }
    // The decoder modes used throughout the tests are 5 for DXT5, 1 for DXT1 with cut-out alpha
    // and 2 for opaque DXT1.
    const int mode = kind == Kind::Dxt5 ? 5 : kind == Kind::Dxt1CutOut ? 1 : 2;
    EXPECT_TRUE(content::DecodeDxtBlocks(result.decoded, result.bytes, 4, 4, mode));
    return result;
}

int ColourError(const Encoded& encoded, const BlockPixels& block, int n) {
    int error = 0;
    for (int ch = 0; ch < 3; ++ch) {
        // The decoded pixel is B, G, R and the source is R, G, B, so channel ch of the source sits
        // at decoded offset 2 - ch.
        const int d = encoded.decoded[4 * n + 2 - ch] - block.rgba[4 * n + ch];
        error += d * d;
    }
    return error;
}

std::uint16_t Word(const Bytes& bytes, std::size_t at) {
    // Reads a little-endian 16-bit colour word, the order in which DXT blocks store their
    // endpoints.
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The least squared error any pair of codes gives one colour, through the decoder's 2/3 entry
// (and, when allowed, its halfway entry of the three-colour mode), found by trying every pair.
// An entry of equal codes is the code's own colour.
int BestOneColourError(Rgb colour, bool threeColourToo) {
    // Each channel is searched on its own over all code pairs a, b, because the decoder
    // interpolates each channel independently; the per-channel minima together are therefore
    // reachable by one pair of words. Swapping a and b covers the 1/3 entry, and a == b covers the
    // code's own colour.
    const auto channelBest = [](int value, int codes, int (*expand)(int), bool three) {
        int best = std::numeric_limits<int>::max();
        for (int a = 0; a < codes; ++a)
            for (int b = 0; b < codes; ++b) {
                const int p0 = expand(a);
                const int p1 = expand(b);
                // Four-colour entry (2 * p0 + p1 + 1) / 3, rounded, or the three-colour halfway
                // entry (p0 + p1) / 2; for p0 = 0 and p1 = 255 they give 85 and 127.
                const int entry = three ? (p0 + p1) / 2 : (2 * p0 + p1 + 1) / 3;
                best = std::min(best, (entry - value) * (entry - value));
            }
        return best;
    };
    int best = channelBest(colour.r, 32, Expand5, false) + channelBest(colour.g, 64, Expand6, false) +
               channelBest(colour.b, 32, Expand5, false);
    if (threeColourToo)
        best = std::min(best, channelBest(colour.r, 32, Expand5, true) +
                                  channelBest(colour.g, 64, Expand6, true) +
                                  channelBest(colour.b, 32, Expand5, true));
    return best;
}

TEST(TexconvColourBlock, OneColourComesBackUniformAndAsCloseAsAnyCodePairAllows) {
    std::vector<Rgb> colours = {Exact(3, 40, 17), {0, 0, 0},     {255, 255, 255},
                                {1, 2, 3},        {200, 17, 99}, {7, 250, 133}};
    // Adds 256 colours along a diagonal from (0, 0, 255) to (255, 255, 0), so every channel value
    // occurs.
    for (int v = 0; v < 256; ++v) colours.push_back({v, v, 255 - v});
    for (const Rgb colour : colours)
        for (const Kind kind : {Kind::Dxt1Opaque, Kind::Dxt5}) {
            SCOPED_TRACE(std::to_string(colour.r) + "," + std::to_string(colour.g) + "," +
                         std::to_string(colour.b) + (kind == Kind::Dxt5 ? " DXT5" : " DXT1"));
            const BlockPixels block = Opaque(Filled(colour));
            const Encoded encoded = EncodeAndDecode(block, kind);
            // A block of one colour must decode to 16 identical pixels, all equal to pixel 0,
            // alpha included.
            for (int n = 1; n < 16; ++n)
                ASSERT_TRUE(std::equal(encoded.decoded.begin(), encoded.decoded.begin() + 4,
                                       encoded.decoded.begin() + 4 * n));
            // Only DXT1 may use the halfway entry, because the colour half of DXT5 is limited to
            // four-colour order.
            EXPECT_LE(ColourError(encoded, block, 0), BestOneColourError(colour, kind != Kind::Dxt5));
        }
    // Colours the codes hold exactly come back exactly.
    for (const Rgb colour : {Exact(3, 40, 17), Exact(0, 63, 31), Exact(16, 32, 1)})
        EXPECT_EQ(
            ColourError(EncodeAndDecode(Opaque(Filled(colour)), Kind::Dxt1Opaque), Opaque(Filled(colour)), 0),
            0);
}

TEST(TexconvColourBlock, TwoExactColoursComeBackExactly) {
    const std::pair<Rgb, Rgb> pairs[] = {{Exact(0, 0, 0), Exact(31, 63, 31)},
                                         {Exact(3, 40, 17), Exact(29, 2, 30)},
                                         {Exact(10, 20, 10), Exact(11, 20, 10)},
                                         {Exact(31, 0, 0), Exact(0, 0, 31)}};
    for (const auto& [first, second] : pairs)
        for (const Kind kind : {Kind::Dxt1Opaque, Kind::Dxt5})
            for (const int pattern : {0x00FF, 0x5A5A, 0x0001}) {
                std::array<Rgb, 16> colours;
                // Bit n of the pattern picks the first colour for pixel n; 0x0001 makes pixel 0
                // the only first-colour pixel, which is the lopsided case.
                for (int n = 0; n < 16; ++n) colours[n] = (pattern >> n & 1) ? first : second;
                const BlockPixels block = Opaque(colours);
                const Encoded encoded = EncodeAndDecode(block, kind);
                for (int n = 0; n < 16; ++n) EXPECT_EQ(ColourError(encoded, block, n), 0) << "pixel " << n;
            }
}

TEST(TexconvColourBlock, TakesTheThreeColourModeWhereItsHalfwayEntryFits) {
    // Two exact colours and the decoder's halfway point between them, which no four-colour
    // entry of any pair matches as well.
    const std::pair<Rgb, Rgb> ends[] = {{Exact(0, 0, 0), Exact(31, 63, 31)},
                                        {Exact(4, 10, 20), Exact(20, 50, 8)}};
    for (const auto& [first, second] : ends) {
        // For the second pair, Exact(4, 10, 20) = (32, 40, 164) and Exact(20, 50, 8) = (164, 202,
        // 65), so half is (98, 121, 114), which is the decoder's own (p0 + p1) / 2 entry.
        const Rgb half{(first.r + second.r) / 2, (first.g + second.g) / 2, (first.b + second.b) / 2};
        std::array<Rgb, 16> colours;
        // Six pixels of the first colour, five of the halfway colour and five of the second.
        for (int n = 0; n < 16; ++n) colours[n] = n < 6 ? first : n < 11 ? half : second;
        const BlockPixels block = Opaque(colours);
        const Encoded encoded = EncodeAndDecode(block, Kind::Dxt1Opaque);
        // In DXT1 a first word no larger than the second selects the three-colour mode.
        EXPECT_LE(Word(encoded.bytes, 0), Word(encoded.bytes, 2));  // the three-colour order
        for (int n = 0; n < 16; ++n) EXPECT_EQ(ColourError(encoded, block, n), 0) << "pixel " << n;
        // The halfway mode must not send any pixel to the fourth index, so every pixel decodes
        // opaque.
        for (int n = 0; n < 16; ++n) EXPECT_EQ(encoded.decoded[4 * n + 3], 255);

        // The colour half of a DXT5 block always has four colours: its first word is the larger.
        const Encoded dxt5 = EncodeAndDecode(block, Kind::Dxt5);
        // A larger first word means four-colour order, which the colour half of DXT5 needs.
        EXPECT_GE(Word(dxt5.bytes, 8), Word(dxt5.bytes, 10));
    }
}

TEST(TexconvColourBlock, PixelsBelowHalfAlphaBecomeTransparentUnderOneBitAlpha) {
    std::array<Rgb, 16> ramp;
    for (int n = 0; n < 16; ++n) ramp[n] = {100 + 2 * n, 150 - n, 90};
    const std::array<int, 16> alphas = {0,   127, 128, 255, 255, 255, 64,  255,
                                        200, 255, 1,   255, 255, 126, 129, 255};
    std::array<int, 16> clear;
    clear.fill(0);
    const std::pair<const char*, BlockPixels> cases[] = {
        {"ramp", Block(ramp, alphas)},
        {"one colour", Block(Filled({100, 150, 200}), alphas)},
        {"all clear", Block(ramp, clear)},
    };
    for (const auto& [name, block] : cases) {
        SCOPED_TRACE(name);
        const Encoded encoded = EncodeAndDecode(block, Kind::Dxt1CutOut);
        for (int n = 0; n < 16; ++n) {
            const bool transparent = block.rgba[4 * n + 3] < 128;
            EXPECT_EQ(encoded.decoded[4 * n + 3], transparent ? 0 : 255) << "pixel " << n;
            if (!transparent) {
                // The allowed error, 3 * 8 * 8 = 192, is an average miss of 8 per channel for the
                // pixels that stay opaque.
                EXPECT_LE(ColourError(encoded, block, n), 3 * 8 * 8) << "pixel " << n;
            }
        }
    }
}

TEST(TexconvBlocks, PixelsOutsideThePictureDoNotCount) {
    // A 2 x 2 corner inside the picture holds two exact colours and two alpha values; the
    // pixels beyond the edge hold anything.
    std::array<Rgb, 16> colours = Filled({255, 0, 255});
    std::array<int, 16> alpha;
    alpha.fill(3);
    // Pixels 0 and 5 share one exact colour and pixels 1 and 4 share the other, so the corner
    // holds just two colours and two alphas, which the encoder can store exactly.
    colours[0] = colours[5] = Exact(12, 30, 7);
    colours[1] = colours[4] = Exact(20, 33, 9);
    alpha[0] = alpha[5] = 190;
    alpha[1] = alpha[4] = 240;
    BlockPixels block = Block(colours, alpha);
    // Bits 0, 1, 4 and 5 mark the pixels at (0,0), (1,0), (0,1) and (1,1) of the 4-wide block as
    // inside; the magenta colour and alpha 3 of the rest must not pull the endpoints away.
    block.present = 0x0033;
    for (const Kind kind : {Kind::Dxt1Opaque, Kind::Dxt5}) {
        const Encoded encoded = EncodeAndDecode(block, kind);
        for (const int n : {0, 1, 4, 5}) {
            EXPECT_EQ(ColourError(encoded, block, n), 0) << "pixel " << n;
            if (kind == Kind::Dxt5) {
                EXPECT_EQ(encoded.decoded[4 * n + 3], alpha[n]) << "pixel " << n;
            }
        }
    }
}

// Random blocks of every kind: noise, colours so close their codes meet, cut-out alpha. Under
// 1-bit alpha exactly the pixels below 128 come back transparent (an opaque block stays opaque
// even where both endpoints round to one word), and the colours come back closer in all than
// libsquish's range fit brings them.
TEST(TexconvBlocks, RandomBlocksKeepTheOneBitAlphaRuleAndBeatARangeFit) {
    // The pattern supplies 64 bytes for each of the 3000 trials, with 9 as its seed, so the blocks
    // repeat from run to run.
    const Bytes noise = fixtures::PatternBytes(3000 * 64, 9);
    long long ours = 0;
    long long rangeFit = 0;
    for (std::size_t trial = 0; trial < 3000; ++trial) {
        const std::uint8_t* bytes = noise.data() + trial * 64;
        // The spread cycles through 256 (noise), 4 (colours so close that their codes meet) and
        // 40.
        const int spread = trial % 3 == 0 ? 256 : trial % 3 == 1 ? 4 : 40;
        std::array<Rgb, 16> colours;
        std::array<int, 16> alpha;
        for (int n = 0; n < 16; ++n) {
            const auto channel = [&](int ch) {
                // Each channel is pixel 0's first bytes used as a base, plus a per-pixel offset
                // modulo the spread, clamped to 255.
                return std::min(255, bytes[ch] + bytes[4 * n + ch] % spread);
            };
            colours[n] = {channel(0), channel(1), channel(2)};
            // Odd trials are fully opaque and even trials take random alpha, so together with the
            // spread there are six kinds of block.
            alpha[n] = trial % 2 ? 255 : bytes[4 * n + 3];
        }
        const BlockPixels block = Block(colours, alpha);
        const Encoded encoded = EncodeAndDecode(block, Kind::Dxt1CutOut);
        Encoded squished{Bytes(8), Bytes(64)};
        squish::Compress(block.rgba.data(), squished.bytes.data(), squish::kDxt1 | squish::kColourRangeFit);
        // libsquish's output goes through the same decoder in cut-out mode, so both totals are
        // measured alike.
        ASSERT_TRUE(content::DecodeDxtBlocks(squished.decoded, squished.bytes, 4, 4, 1));
        for (int n = 0; n < 16; ++n) {
            ASSERT_EQ(encoded.decoded[4 * n + 3], alpha[n] < 128 ? 0 : 255)
                << "trial " << trial << " pixel " << n;
            // Transparent pixels have no colour to keep, so they count for neither total.
            if (alpha[n] < 128) continue;
            ours += ColourError(encoded, block, n);
            rangeFit += ColourError(squished, block, n);
        }
    }
    EXPECT_LT(ours, rangeFit);
    std::printf("squared colour error over the random blocks: ours %lld, libsquish's range fit %lld\n", ours,
                rangeFit);
}

TEST(TexconvPaletteMatch, TheSseAndThePortableLoopAgree) {
    const Bytes noise = fixtures::PatternBytes(200 * 80, 3);
    for (std::size_t trial = 0; trial < 200; ++trial) {
        const std::uint8_t* bytes = noise.data() + trial * 80;
        texconv::ColourSet colours;
        for (int n = 0; n < 16; ++n) {
            colours.r[n] = bytes[n];
            colours.g[n] = bytes[16 + n];
            // A quarter of the pixels copy their red value into blue, which makes equal distances
            // to palette entries more likely.
            colours.b[n] = bytes[32 + n] % 4 == 0 ? colours.r[n] : bytes[32 + n];  // some ties
            // About a third of the weights are 0, so those pixels are left out of the error but
            // still receive an index.
            colours.weight[n] = bytes[48 + n] % 3 == 0 ? 0.0f : 1.0f;
        }
        texconv::Palette palette;
        for (int k = 0; k < 4; ++k) {
            palette.r[k] = bytes[64 + k];
            palette.g[k] = bytes[68 + k];
            // Odd trials mark the fourth entry as kUnreachable, as for a three-colour palette.
            palette.b[k] = k == 3 && trial % 2 ? texconv::kUnreachable : bytes[72 + k];
        }
        std::array<std::uint8_t, 16> fast{}, portable{};
        const float fastError = texconv::MatchPalette(colours, palette, fast);
        // The errors are compared with exact float equality, so both paths must give bit-identical
        // sums and choose the same index on every tie.
        EXPECT_EQ(fastError, texconv::MatchPalettePortable(colours, palette, portable));
        EXPECT_EQ(fast, portable);
        EXPECT_EQ(texconv::PaletteError(colours, palette), fastError);
        EXPECT_EQ(texconv::PaletteErrorPortable(colours, palette), fastError);
    }
}

// The colour is a fixed grey, so only the alpha half of the DXT5 block varies.
BlockPixels AlphaBlock(const std::array<int, 16>& alpha) { return Block(Filled({90, 90, 90}), alpha); }

TEST(TexconvAlphaBlock, ValuesThatEitherModeHoldsComeBackExactly) {
    std::vector<std::pair<const char*, std::array<int, 16>>> cases;
    // Uniform blocks of 0, 17, 34 and so on up to 255, sixteen in all.
    for (int v = 0; v < 256; v += 17) {
        std::array<int, 16> one;
        one.fill(v);
        cases.push_back({"one value", one});
    }
    // The eight values of the endpoints 200 and 60, and the six of 100 and 130 with 0 and 255.
    cases.push_back({"eight", {200, 60, 180, 160, 140, 120, 100, 80, 200, 60, 180, 160, 140, 120, 100, 80}});
    cases.push_back({"six", {100, 130, 106, 112, 118, 124, 0, 255, 0, 255, 100, 130, 0, 255, 112, 118}});
    cases.push_back({"two", {3, 250, 3, 250, 3, 3, 3, 250, 250, 250, 3, 3, 250, 3, 250, 3}});
    for (const auto& [name, alpha] : cases) {
        SCOPED_TRACE(name + std::string(" ") + std::to_string(alpha[0]));
        const Encoded encoded = EncodeAndDecode(AlphaBlock(alpha), Kind::Dxt5);
        for (int n = 0; n < 16; ++n) EXPECT_EQ(encoded.decoded[4 * n + 3], alpha[n]) << "pixel " << n;
    }
}

TEST(TexconvAlphaBlock, TakesTheSixValueModeWhenTheBlockHoldsBothExtremes) {
    const std::array<int, 16> alpha = {0, 255, 101, 129, 0, 255, 110, 120,
                                       0, 255, 115, 105, 0, 255, 125, 100};
    const Encoded encoded = EncodeAndDecode(AlphaBlock(alpha), Kind::Dxt5);
    // In DXT5 a first alpha endpoint no larger than the second selects the six-value mode, whose
    // extra codes are exactly 0 and 255.
    EXPECT_LE(encoded.bytes[0], encoded.bytes[1]);
    for (int n = 0; n < 16; ++n) EXPECT_NEAR(encoded.decoded[4 * n + 3], alpha[n], 3) << "pixel " << n;
}

// Turns the fixtures' B, G, R, A bytes into the R, G, B, A order that CompressLevel takes, by
// swapping bytes 0 and 2 of each pixel.
texconv::RgbaImage RgbaOf(const Bytes& bgra, int size) {
    texconv::RgbaImage image{size, size, bgra};
    for (std::size_t at = 0; at < bgra.size(); at += 4) std::swap(image.rgba[at], image.rgba[at + 2]);
    return image;
}

struct Quality {
    double colour;
    double alpha;
};

Quality Measure(const Bytes& decodedBgra, const Bytes& sourceBgra) {
    double colour = 0, alpha = 0;
    for (std::size_t at = 0; at < sourceBgra.size(); at += 4) {
        for (int ch = 0; ch < 3; ++ch) colour += std::pow(decodedBgra[at + ch] - sourceBgra[at + ch], 2);
        alpha += std::pow(decodedBgra[at + 3] - sourceBgra[at + 3], 2);
    }
    const auto psnr = [&](double squared, double count) {
        // PSNR in dB is 10 * log10(255^2 * count / squared error), and no error counts as 99; a
        // mean squared error of about 10.3 gives 38 dB.
        return squared == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 * count / squared);
    };
    // The colour count is pixels times three channels; alpha has one value per pixel.
    return {psnr(colour, static_cast<double>(sourceBgra.size() / 4 * 3)),
            psnr(alpha, static_cast<double>(sourceBgra.size() / 4))};
}

Bytes Decode(const Bytes& blocks, int size, int mode) {
    Bytes decoded(static_cast<std::size_t>(size) * size * 4);
    EXPECT_TRUE(content::DecodeDxtBlocks(decoded, blocks, size, size, mode));
    return decoded;
}

TEST(TexconvEncoder, SmoothPicturesKeepTheirQualityAndAlphaBeatsLibsquish) {
    constexpr int kSize = 128;
    const Bytes opaque = fixtures::SmoothBgra(kSize, kSize, 0);
    const Quality dxt1 = Measure(
        Decode(texconv::CompressLevel(RgbaOf(opaque, kSize), texconv::BlockFormat::Dxt1), kSize, 2), opaque);
    EXPECT_GE(dxt1.colour, 38.0);

    const Bytes soft = fixtures::SmoothBgra(kSize, kSize, 2);
    const texconv::RgbaImage softRgba = RgbaOf(soft, kSize);
    const Quality dxt5 =
        Measure(Decode(texconv::CompressLevel(softRgba, texconv::BlockFormat::Dxt5), kSize, 5), soft);
    // DXT5 uses 16 bytes per 16 pixels, one byte per pixel, so kSize * kSize bytes hold the level.
    Bytes squished(static_cast<std::size_t>(kSize) * kSize);
    squish::CompressImage(softRgba.rgba.data(), kSize, kSize, squished.data(),
                          squish::kDxt5 | squish::kColourClusterFit);
    const Quality reference = Measure(Decode(squished, kSize, 5), soft);
    EXPECT_GE(dxt5.colour, 38.0);
    // Alpha must be at least as good as libsquish's cluster fit, and colour may trail it by no
    // more than 0.5 dB.
    EXPECT_GE(dxt5.alpha, reference.alpha);
    EXPECT_GE(dxt5.colour, reference.colour - 0.5);
}

TEST(TexconvEncoder, ReencodingWhatTheDecoderShowsChangesAlmostNothing) {
    constexpr int kSize = 64;
    // Each row gives the block format, the decoder mode that reads it, and the SmoothBgra alpha
    // argument matching that format.
    for (const auto& [format, mode, alphaMode] : {std::tuple{texconv::BlockFormat::Dxt1, 2, 0},
                                                  {texconv::BlockFormat::Dxt1, 1, 1},
                                                  {texconv::BlockFormat::Dxt5, 5, 2}}) {
        SCOPED_TRACE(mode);
        const Bytes source = fixtures::SmoothBgra(kSize, kSize, alphaMode);
        const Bytes once = Decode(texconv::CompressLevel(RgbaOf(source, kSize), format), kSize, mode);
        const Bytes twice = Decode(texconv::CompressLevel(RgbaOf(once, kSize), format), kSize, mode);
        const Quality drift = Measure(twice, once);
        // 50 dB allows a mean squared change of at most about 0.65 per channel between the first
        // and second round.
        EXPECT_GE(drift.colour, 50.0);
        EXPECT_GE(drift.alpha, 50.0);
    }
}

TEST(TexconvEncoder, LibsquishsClusterFitOnlyOnRequest) {
    std::string error;
    // Both parses share one error string, which is only read when a parse fails.
    const auto plain = texconv::ParseCommandLine({"-f", "DXT1", "a.bmp", "-o", "out"}, error);
    const auto cluster =
        texconv::ParseCommandLine({"-f", "DXT5", "a.bmp", "--cluster-fit", "-o", "out"}, error);
    ASSERT_TRUE(plain && cluster);
    EXPECT_EQ(plain->fit, texconv::ColourFit::PrincipalAxis);
    EXPECT_EQ(cluster->fit, texconv::ColourFit::IterativeCluster);

    constexpr int kSize = 16;
    const Bytes source = fixtures::SmoothBgra(kSize, kSize, 2);
    // The third argument asks for libsquish's cluster fit; without it CompressLevel uses its own
    // default fit.
    const Bytes blocks = texconv::CompressLevel(RgbaOf(source, kSize), texconv::BlockFormat::Dxt5,
                                                texconv::ColourFit::IterativeCluster);
    const Bytes ours = texconv::CompressLevel(RgbaOf(source, kSize), texconv::BlockFormat::Dxt5);
    EXPECT_NE(blocks, ours);
    // The two fits must give different blocks, yet their colour PSNR stays within 1 dB of each
    // other.
    EXPECT_NEAR(Measure(Decode(blocks, kSize, 5), source).colour,
                Measure(Decode(ours, kSize, 5), source).colour, 1.0);
}

}  // namespace
