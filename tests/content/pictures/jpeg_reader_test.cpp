// JPEG files through libjpeg behind our checks: every colour space libjpeg writes, decoded
// accurately; other component counts refused by name before libjpeg sees them; data that ends
// early refused rather than shown half grey.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content/pictures/jpeg_reader.h"
#include "tests/fixtures/jpeg_builder.h"
#include "tests/fixtures/library_pictures.h"

namespace {

using fixtures::Bytes;
using fixtures::JpegColours;

Bytes Repeated(const Bytes& pixel, std::size_t count) {
    Bytes out;
    for (std::size_t i = 0; i < count; ++i) fixtures::AppendBytes(out, pixel);
    return out;
}

// The largest difference of any channel between two B, G, R, A pictures of one size.
int LargestDifference(const Bytes& a, const Bytes& b) {
    int largest = 0;
    for (std::size_t at = 0; at < a.size(); ++at) largest = std::max(largest, std::abs(a[at] - b[at]));
    return largest;
}

TEST(DecodeJpeg, EveryColourSpaceGivesBgra) {
    // Ink 64, 128, 0, 32 gives red 191 x 223 / 255, green 127 x 223 / 255 and blue 223; Adobe's
    // files (and its YCCK ones) store the ink inverted.
    const Bytes inverted = {191, 127, 255, 223};
    const Bytes ink = {64, 128, 0, 32};
    const Bytes cmykColour = {223, 111, 167, 255};
    struct Case {
        const char* name;
        fixtures::JpegSpec spec;
        Bytes bgra;
    };
    const Case cases[] = {
        {"grey", {16, 8, JpegColours::Grey, Repeated({90}, 128)}, {90, 90, 90, 255}},
        {"YCbCr, chroma 2 x 2",
         {16, 8, JpegColours::YCbCr, Repeated({200, 120, 40}, 128)},
         {40, 120, 200, 255}},
        {"RGB", {16, 8, JpegColours::Rgb, Repeated({10, 220, 130}, 128)}, {130, 220, 10, 255}},
        {"progressive",
         {16, 8, JpegColours::YCbCr, Repeated({200, 120, 40}, 128), 95, true},
         {40, 120, 200, 255}},
        {"Adobe CMYK", {16, 8, JpegColours::Cmyk, Repeated(inverted, 128)}, cmykColour},
        {"CMYK without an Adobe segment",
         {16, 8, JpegColours::Cmyk, Repeated(ink, 128), 95, false, true, false},
         cmykColour},
        {"Adobe YCCK", {16, 8, JpegColours::Ycck, Repeated(inverted, 128)}, cmykColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const content::PictureLoad load = content::DecodeJpeg(fixtures::EncodeJpeg(c.spec));
        ASSERT_TRUE(load.picture);
        EXPECT_EQ(load.picture->width, 16u);
        EXPECT_EQ(load.picture->height, 8u);
        EXPECT_LE(LargestDifference(load.picture->pixels, Repeated(c.bgra, 128)), 2);
    }
}

// Red and blue ramps crossing the picture in opposite directions, steep enough that chroma
// copied from the nearest sample (a fast decode) misses by several levels.
Bytes ColourRamps(std::uint32_t width, std::uint32_t height) {
    Bytes bgra;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            bgra.push_back(static_cast<std::uint8_t>(16 + x * 4 + y * 3));
            bgra.push_back(static_cast<std::uint8_t>(100 + y));
            bgra.push_back(static_cast<std::uint8_t>(240 - x * 4 - y * 3));
            bgra.push_back(255);
        }
    return bgra;
}

Bytes LibjpegDecode(const Bytes& jpeg, bool fast) {
    const std::optional<fixtures::DecodedBgra> decoded = fixtures::DecodeJpegWithLibjpeg(jpeg, fast);
    EXPECT_TRUE(decoded);
    return decoded ? decoded->pixels : Bytes{};
}

double MeanDifference(const Bytes& a, const Bytes& b) {
    double sum = 0;
    for (std::size_t at = 0; at < a.size(); ++at) sum += std::abs(a[at] - b[at]);
    return sum / static_cast<double>(a.size());
}

// Against the smooth source: the integer DCT and smooth chroma upsampling stay within a few
// levels, where libjpeg's fast mode (the former decoder's) does not, so the fixture tells the
// two apart. libjpeg's accurate mode driven on another road agrees with ours.
TEST(DecodeJpeg, DecodesAccuratelyWhereAFastDecodeDoesNot) {
    const Bytes source = ColourRamps(32, 32);
    const Bytes jpeg = fixtures::EncodeJpeg({32, 32, JpegColours::YCbCr, fixtures::RgbOfBgra(source), 100});
    const content::PictureLoad load = content::DecodeJpeg(jpeg);
    ASSERT_TRUE(load.picture);
    EXPECT_LE(LargestDifference(load.picture->pixels, source), 6);
    EXPECT_LE(MeanDifference(load.picture->pixels, source), 0.75);
    EXPECT_LE(LargestDifference(load.picture->pixels, LibjpegDecode(jpeg, false)), 1);

    const Bytes fast = LibjpegDecode(jpeg, true);
    EXPECT_GT(LargestDifference(fast, source), 6);
    EXPECT_GT(MeanDifference(fast, source), 1.5);
}

// The crash this reader mends: a baseline 2048 x 8 picture declaring ten components, which
// libjpeg would decode ten bytes a pixel into a buffer sized for one. Only 1, 3 and 4 components reach libjpeg now.
TEST(DecodeJpeg, RefusesComponentCountsItDoesNotDecodeByName) {
    const std::size_t blocks = 2048 / 8;
    const content::PictureLoad grey =
        content::DecodeJpeg(fixtures::BuildBlankJpeg(2048, 8, 1, blocks * 2 / 8));
    ASSERT_TRUE(grey.picture);
    EXPECT_EQ(grey.picture->pixels, Repeated({128, 128, 128, 255}, 2048 * 8));

    struct Case {
        std::uint8_t components;
        const char* refusedFormat;
    };
    for (const Case& c : {Case{10, "JPEG (10 components)"}, Case{2, "JPEG (2 components)"},
                          Case{12, "JPEG (12 components)"}}) {
        SCOPED_TRACE(c.refusedFormat);
        const Bytes file = fixtures::BuildBlankJpeg(2048, 8, c.components, 8);
        const content::PictureLoad load = content::DecodeJpeg(file);
        EXPECT_FALSE(load.picture);
        EXPECT_EQ(load.refusedFormat, c.refusedFormat);
    }
}

// libjpeg fills what the data does not reach with grey and only warns; that is no picture here.
TEST(DecodeJpeg, DataThatEndsEarlyGivesNoPicture) {
    const Bytes source = ColourRamps(32, 32);
    const Bytes baseline = fixtures::EncodeJpeg({32, 32, JpegColours::YCbCr, fixtures::RgbOfBgra(source)});
    const Bytes progressive =
        fixtures::EncodeJpeg({32, 32, JpegColours::YCbCr, fixtures::RgbOfBgra(source), 95, true});
    const Bytes greyBlocks = fixtures::BuildBlankJpeg(2048, 8, 1, 16);
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"baseline cut in its entropy data",
         Bytes(baseline.begin(), baseline.begin() + baseline.size() * 2 / 3)},
        {"progressive cut before its last scans",
         Bytes(progressive.begin(), progressive.begin() + progressive.size() * 2 / 3)},
        {"baseline without its end marker", Bytes(baseline.begin(), baseline.end() - 2)},
        {"entropy data for 64 of 256 blocks", greyBlocks},
        {"headers only", Bytes(baseline.begin(), baseline.begin() + 300)},
    };
    ASSERT_TRUE(content::DecodeJpeg(baseline).picture);
    ASSERT_TRUE(content::DecodeJpeg(progressive).picture);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const content::PictureLoad load = content::DecodeJpeg(c.file);
        EXPECT_FALSE(load.picture);
        EXPECT_EQ(load.refusedFormat, "");
    }
}

}  // namespace
