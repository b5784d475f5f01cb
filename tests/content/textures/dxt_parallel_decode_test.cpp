// The decode on every core against the one-thread decode it drives: the same pixels for every
// mode, at sizes that give one band, uneven bands and more cores than rows of blocks, and the
// same refusals.
#include "content/textures/dxt_parallel_decode.h"

#include <gtest/gtest.h>

#include "content/textures/dxt_decoder.h"
#include "tests/fixtures/texture_builder.h"

namespace {

using fixtures::Bytes;

// Image size in pixels; a side below 4 makes no whole block.
struct Size {
    std::uint32_t width;
    std::uint32_t height;
};

TEST(DecodeDxtBlocksOnEveryCore, GivesThePixelsOfTheOneThreadDecode) {
    for (const int mode : {1, 2, 3, 5}) {
        for (const Size size : {Size{4, 4}, Size{1024, 4}, Size{4, 2048}, Size{512, 508}, Size{1024, 1024},
                                Size{2, 256}, Size{256, 2}}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << size.width << " x " << size.height);
            // 512 × 508 gives 128 × 127 blocks, while 2 × 256 and 256 × 2 give none.
            const std::size_t blockCount = std::size_t{size.width / 4} * (size.height / 4);
            const Bytes blocks = fixtures::PatternBytes(blockCount * content::DxtBlockBytes(mode), 31 + mode);
            Bytes expected(std::size_t{size.width} * size.height * 4, 0xCD);
            Bytes pixels = expected;
            // The one-thread decode makes the reference from the same marker-filled start.
            ASSERT_TRUE(content::DecodeDxtBlocks(expected, blocks, size.width, size.height, mode));
            ASSERT_TRUE(content::DecodeDxtBlocksOnEveryCore(pixels, blocks, size.width, size.height, mode));
            EXPECT_EQ(pixels, expected);

            // A fresh marker-filled buffer, so the opaque decode is compared against the stored
            // decode made opaque.
            Bytes opaque(expected.size(), 0xCD);
            ASSERT_TRUE(content::DecodeDxtBlocksOnEveryCore(opaque, blocks, size.width, size.height, mode,
                                                            content::DecodedAlpha::Opaque));
            if (blockCount > 0) content::MakeOpaque(expected);  // a side below 4 decodes nothing at all
            EXPECT_EQ(opaque, expected);
        }
    }
}

TEST(DecodeDxtBlocksOnEveryCore, RefusesWhatTheOneThreadDecodeRefusesAndWritesNothing) {
    // Mode 5 at 1024 × 1024 needs 256·256·16 = 1,048,576 block bytes, exactly what is given, so
    // one byte less is refused.
    const Bytes blocks = fixtures::PatternBytes(1024 * 1024, 3);
    Bytes pixels(1024 * 1024 * 4, 0xCD);
    // Mode 4 is also unknown to the one-thread decode.
    EXPECT_FALSE(content::DecodeDxtBlocksOnEveryCore(pixels, blocks, 1024, 1024, 4));
    EXPECT_FALSE(content::DecodeDxtBlocksOnEveryCore(std::span(pixels).first(pixels.size() - 1), blocks, 1024,
                                                     1024, 5));
    EXPECT_FALSE(content::DecodeDxtBlocksOnEveryCore(pixels, std::span(blocks).first(blocks.size() - 1), 1024,
                                                     1024, 5));
    // All three refusals ran on the same buffer, which still holds only the marker.
    EXPECT_EQ(pixels, Bytes(pixels.size(), 0xCD));
}

}  // namespace
