/*
 * Checks the texture converter's mip chain, its DDS output and a whole conversion run from a BMP
 * file. It also measures how close a decoded top level stays to its source picture. The header
 * words are read at fixed byte offsets. The round trip gives the bytes after the 128-byte header
 * to the content decoder and prints PSNR figures for each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "content/pictures/bmp_writer.h"
#include "content/textures/dxt_decoder.h"
#include "plugins/texconv/conversion.h"
#include "plugins/texconv/dds_file.h"
#include "plugins/texconv/mip_chain.h"
#include "tests/fixtures/picture_builder.h"
#include "tests/support/scratch_folder.h"

namespace {

using fixtures::Bytes;
using texconv::BlockFormat;

// Reads a little-endian 32-bit word at `at`. The top byte is widened first because a byte promotes
// to int, and 255 shifted left by 24 would not fit in an int.
std::uint32_t U32(const Bytes& bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (std::uint32_t{bytes[at + 3]} << 24);
}

texconv::RgbaImage Image(int width, int height, Bytes rgba) { return {width, height, std::move(rgba)}; }

TEST(TexconvMipChain, HalvesEachSideDownToOneWithARoundedBoxMean) {
    // 8 x 2 halves to 4 x 1, then 2 x 1, then 1 x 1, and a side already at 1 stays 1, so the chain
    // has 4 levels.
    const auto chain = texconv::BuildMipChain(Image(8, 2, Bytes(8 * 2 * 4, 10)));
    ASSERT_EQ(chain.size(), 4u);
    const std::pair<int, int> sizes[] = {{8, 2}, {4, 1}, {2, 1}, {1, 1}};
    for (std::size_t i = 0; i < chain.size(); ++i) {
        EXPECT_EQ(chain[i].width, sizes[i].first);
        EXPECT_EQ(chain[i].height, sizes[i].second);
        EXPECT_EQ(chain[i].rgba.size(), static_cast<std::size_t>(sizes[i].first * sizes[i].second * 4));
    }

    // 2 x 2 of one channel 0, 1, 2, 4 gives the mean 7 / 4 rounded to 2; a 2 x 1 pair 1, 2 gives 2.
    const Bytes square = {0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 255};
    EXPECT_EQ(texconv::HalveWithBoxFilter(Image(2, 2, square)).rgba, (Bytes{2, 0, 0, 64}));
    const Bytes pair = {1, 10, 200, 255, 2, 20, 100, 0};
    // Each channel is the rounded mean of the pair: 10 and 20 give 15, 200 and 100 give 150, and
    // alpha 255 and 0 give 127.5, rounded to 128. A 1 x 2 column gives the same result.
    EXPECT_EQ(texconv::HalveWithBoxFilter(Image(2, 1, pair)).rgba, (Bytes{2, 15, 150, 128}));
    EXPECT_EQ(texconv::HalveWithBoxFilter(Image(1, 2, pair)).rgba, (Bytes{2, 15, 150, 128}));

    // Halving rounds down, so 5 x 3 gives 2 x 1 and then 1 x 1, three levels in all.
    const auto odd = texconv::BuildMipChain(Image(5, 3, Bytes(5 * 3 * 4, 1)));
    ASSERT_EQ(odd.size(), 3u);
    EXPECT_EQ(odd[1].width, 2);
    EXPECT_EQ(odd[1].height, 1);
}

TEST(TexconvDdsFile, HeaderAndEveryLevelTopFirst) {
    for (const auto& [format, fourCc, blockBytes] :
         {std::tuple{BlockFormat::Dxt1, "DXT1", 8u}, {BlockFormat::Dxt5, "DXT5", 16u}}) {
        SCOPED_TRACE(fourCc);
        const Bytes dds = texconv::EncodeDds(Image(16, 4, fixtures::SmoothBgra(16, 4, 2)), format);
        EXPECT_EQ(Bytes(dds.begin(), dds.begin() + 4), (Bytes{'D', 'D', 'S', ' '}));
        // In the standard DDS header, 12 and 16 hold the height and the width, and 20 holds the
        // byte size of the top level (16 x 4 is 4 blocks). 28 holds the level count, and 76 to 87
        // the pixel format with its four-character code.
        EXPECT_EQ(U32(dds, 4), 124u);
        EXPECT_EQ(U32(dds, 8), 0xA1007u);
        EXPECT_EQ(U32(dds, 12), 4u);
        EXPECT_EQ(U32(dds, 16), 16u);
        EXPECT_EQ(U32(dds, 20), 4 * blockBytes);
        EXPECT_EQ(U32(dds, 28), 5u);  // 16x4, 8x2, 4x1, 2x1, 1x1
        EXPECT_EQ(U32(dds, 76), 32u);
        EXPECT_EQ(U32(dds, 80), 4u);
        EXPECT_EQ(std::string(dds.begin() + 84, dds.begin() + 88), fourCc);
        EXPECT_EQ(U32(dds, 108), 0x401008u);
        // Each level is rounded up to whole 4 x 4 blocks, so 16 x 4 takes 4 blocks, 8 x 2 takes 2,
        // and each smaller level takes one.
        EXPECT_EQ(dds.size(), 128 + (4 + 2 + 1 + 1 + 1) * blockBytes);
    }
}

TEST(TexconvRun, WritesTheTitleDotDdsIntoTheOutputFolderAndNothingElse) {
    testsupport::ScratchFolder folder;
    std::filesystem::create_directories(folder / "out");
    const Bytes pixels = fixtures::SmoothBgra(8, 8, 0);
    ASSERT_TRUE(content::WriteBmpFile(pixels, 8, 8, folder / "NERIL_temp.bmp", 32));
    testsupport::WriteFileBytes(folder / "out" / "NERIL_temp.dds", Bytes(5, 1));  // replaced whole
    std::string error;
    ASSERT_TRUE(texconv::RunConversion({BlockFormat::Dxt5, folder / "NERIL_temp.bmp", folder / "out"}, error))
        << error;
    const Bytes dds = testsupport::ReadFileBytes(folder / "out" / "NERIL_temp.dds");
    // 8 x 8 in DXT5 is 4 blocks of 16 bytes, then one block each for 4 x 4, 2 x 2 and 1 x 1. This
    // size also shows that the 5-byte file was replaced.
    EXPECT_EQ(dds.size(), 128u + 4 * 16 + 16 + 16 + 16);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder / "out")) ++files;
    EXPECT_EQ(files, 1u);
}

TEST(TexconvRun, AnUnreadableInputWritesNoFile) {
    testsupport::ScratchFolder folder;
    testsupport::WriteFileBytes(folder / "bad.bmp", Bytes(60, 'B'));
    std::string error;
    EXPECT_FALSE(texconv::RunConversion({BlockFormat::Dxt1, folder / "bad.bmp", folder.Path()}, error));
    EXPECT_FALSE(texconv::RunConversion({BlockFormat::Dxt1, folder / "missing.bmp", folder.Path()}, error));
    EXPECT_FALSE(std::filesystem::exists(folder / "bad.dds"));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.dds"));
}

// PSNR for 8-bit values is 10 log10(255² · count / squared error). An exact match gives 99 dB
// rather than infinity, and 99 is the alpha bound for the cases with no soft alpha.
double Psnr(double squaredError, std::size_t count) {
    return squaredError == 0 ? 99.0
                             : 10 * std::log10(255.0 * 255.0 * static_cast<double>(count) / squaredError);
}

struct PsnrCase {
    const char* picture;
    Bytes bgra;
    // Mode 2 encodes DXT1 from an opaque copy, mode 1 encodes DXT1 with the source alpha, and mode
    // 5 encodes DXT5. The same number is passed to the decoder.
    int mode;
    double minColourPsnr;
    double minAlphaPsnr;
};

// Decodes the top level of a texconv DDS of `bgra` with our decoder and measures it against the
// source; colour only where the source is opaque enough to keep a colour under 1-bit alpha.
TEST(TexconvRoundTrip, DecodedTopLevelStaysCloseToThePicture) {
    constexpr int kSize = 64;
    const PsnrCase cases[] = {
        {"smooth", fixtures::SmoothBgra(kSize, kSize, 0), 2, 36.0, 99.0},
        {"smooth, cut-out alpha", fixtures::SmoothBgra(kSize, kSize, 1), 1, 36.0, 99.0},
        {"smooth, soft alpha", fixtures::SmoothBgra(kSize, kSize, 2), 5, 36.0, 45.0},
        {"noise", fixtures::PatternBgra(kSize, kSize, 5), 2, 12.0, 99.0},
        {"noise", fixtures::PatternBgra(kSize, kSize, 5), 5, 12.0, 25.0},
    };
    for (const PsnrCase& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " mode " + std::to_string(c.mode));
        texconv::RgbaImage image{kSize, kSize, {}};
        // Source pixels are BGRA and the encoder takes RGBA, so blue and red swap here.
        for (std::size_t at = 0; at < c.bgra.size(); at += 4)
            image.rgba.insert(image.rgba.end(), {c.bgra[at + 2], c.bgra[at + 1], c.bgra[at],
                                                 c.mode == 2 ? std::uint8_t{255} : c.bgra[at + 3]});
        const Bytes dds = texconv::EncodeDds(image, c.mode == 5 ? BlockFormat::Dxt5 : BlockFormat::Dxt1);
        Bytes decoded(c.bgra.size());
        // The top level starts right after the 128-byte header. Its decoded channels are compared
        // in place with the BGRA source.
        ASSERT_TRUE(content::DecodeDxtBlocks(decoded, std::span(dds).subspan(128), kSize, kSize, c.mode));

        double colourError = 0;
        double alphaError = 0;
        std::size_t colourCount = 0;
        for (std::size_t at = 0; at < decoded.size(); at += 4) {
            // Alpha is measured against the alpha that was encoded, which is 255 everywhere in
            // mode 2.
            const int alpha = image.rgba[at + 3];
            alphaError += (decoded[at + 3] - alpha) * (decoded[at + 3] - alpha);
            if (alpha < 128) continue;
            for (int ch = 0; ch < 3; ++ch)
                colourError += (decoded[at + ch] - c.bgra[at + ch]) * (decoded[at + ch] - c.bgra[at + ch]);
            colourCount += 3;
        }
        const double colourPsnr = Psnr(colourError, colourCount);
        const double alphaPsnr = Psnr(alphaError, decoded.size() / 4);
        std::printf("texconv mode %d, %s: colour PSNR %.1f dB, alpha PSNR %.1f dB\n", c.mode, c.picture,
                    colourPsnr, alphaPsnr);
        EXPECT_GE(colourPsnr, c.minColourPsnr);
        EXPECT_GE(alphaPsnr, c.minAlphaPsnr);
    }
}

}  // namespace
