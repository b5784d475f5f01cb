// WebP files through libwebp: lossless ones exactly, lossy ones close to their source, and
// animations, damaged and truncated files without a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "content/pictures/webp_reader.h"
#include "tests/content/pictures/refused_without_allocating.h"
#include "tests/fixtures/library_pictures.h"
#include "tests/fixtures/picture_builder.h"

namespace {

using fixtures::Bytes;

TEST(DecodeWebp, LosslessIsExactAndLossyComesClose) {
    // The encoder may drop the colour of fully transparent pixels.
    Bytes pattern = fixtures::PatternBgra(19, 7, 3);
    for (std::size_t at = 3; at < pattern.size(); at += 4)
        pattern[at] = std::max<std::uint8_t>(pattern[at], 1);
    const content::PictureLoad lossless = content::DecodeWebp(fixtures::EncodeWebp(pattern, 19, 7, true));
    ASSERT_TRUE(lossless.picture);
    EXPECT_EQ(lossless.picture->width, 19u);
    EXPECT_EQ(lossless.picture->height, 7u);
    EXPECT_EQ(lossless.picture->pixels, pattern);

    const Bytes smooth = fixtures::SmoothBgra(48, 32, 2);
    const content::PictureLoad lossy = content::DecodeWebp(fixtures::EncodeWebp(smooth, 48, 32, false, 100));
    ASSERT_TRUE(lossy.picture);
    double difference = 0;
    for (std::size_t at = 0; at < smooth.size(); ++at)
        difference += std::abs(lossy.picture->pixels[at] - smooth[at]);
    EXPECT_LT(difference / static_cast<double>(smooth.size()), 3.0);
    for (std::size_t at = 3; at < smooth.size(); at += 4)
        EXPECT_EQ(lossy.picture->pixels[at], smooth[at]);  // alpha is kept losslessly
}

// The extended header of an animation: canvas 16 x 16, animation flag set.
Bytes AnimationHeader() {
    Bytes file;
    fixtures::AppendText(file, "RIFF");
    fixtures::AppendU32(file, 4 + 8 + 10);
    fixtures::AppendText(file, "WEBPVP8X");
    fixtures::AppendU32(file, 10);
    fixtures::AppendBytes(file, {0x02, 0, 0, 0, 15, 0, 0, 15, 0, 0});
    return file;
}

TEST(DecodeWebp, AnimationsAreRefusedByNameAndDamageGivesNoPicture) {
    const Bytes lossy = fixtures::EncodeWebp(fixtures::SmoothBgra(64, 64, 0), 64, 64, false);
    const Bytes lossless = fixtures::EncodeWebp(fixtures::PatternBgra(64, 64, 5), 64, 64, true);
    Bytes damaged = lossless;
    std::fill(damaged.begin() + 30, damaged.end(), 0xFF);
    // The lossless header's 14-bit sides minus one, all ones: 16384 x 16384, which libwebp
    // would decode into a second picture of its own.
    Bytes huge = lossless;
    huge[21] = huge[22] = huge[23] = 0xFF;
    huge[24] = static_cast<std::uint8_t>((huge[24] & 0xF0) | 0x0F);
    const testsupport::RefusedPictureCase cases[] = {
        {"animation", AnimationHeader(), "WebP (animated)"},
        {"lossy cut in half", Bytes(lossy.begin(), lossy.begin() + lossy.size() / 2), ""},
        {"lossless cut in half", Bytes(lossless.begin(), lossless.begin() + lossless.size() / 2), ""},
        {"lossless data overwritten", damaged, ""},
        {"header only", Bytes(lossy.begin(), lossy.begin() + 12), ""},
        {"16384 x 16384 lossless", huge, ""},
    };
    testsupport::ExpectRefusedWithoutAllocating(
        cases, [](const Bytes& file) { return content::DecodeWebp(file); });
}

}  // namespace
