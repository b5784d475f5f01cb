// The byte reader of the picture readers: both byte orders, and every read that would reach past
// the end of the file refused.
#include "content/pictures/picture_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

using picture_readers::PictureBytes;

// Six bytes, the last two 0xFE and 0xFF, so a 16-bit read at offset 4 shows that the top byte is
// not sign-extended.
const std::vector<std::uint8_t> kFile = {0x01, 0x02, 0x03, 0x04, 0xFE, 0xFF};

TEST(PictureBytes, ReadsFieldsInTheOrderAsked) {
    const PictureBytes bytes(kFile);
    EXPECT_EQ(bytes.U16LE(0), 0x0201u);
    EXPECT_EQ(bytes.U16BE(0), 0x0102u);
    // Bytes 1 to 4 are 02 03 04 FE, which read low byte first give 0xFE040302.
    EXPECT_EQ(bytes.U32LE(1), 0xFE040302u);
    EXPECT_EQ(bytes.U16LE(4), 0xFFFEu) << "the high byte is not taken as a sign";
    EXPECT_EQ(bytes.U16BE(4), 0xFEFFu);
}

TEST(PictureBytes, AFieldThatEndsPastTheFileIsNotRead) {
    const PictureBytes bytes(kFile);
    struct Case {
        std::uint64_t at;
        bool u16, u32;
    };
    // A field can be read when its offset plus its length is at most 6: a 32-bit read fits at 2
    // but not at 3, and a 16-bit one fits at 4 but not at 5. UINT64_MAX - 1 checks that an offset
    // plus length that wraps round is not taken as readable.
    const Case cases[] = {{2, true, true},   {3, true, false},     {4, true, false},
                          {5, false, false}, {6, false, false},    {UINT64_MAX - 1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(bytes.U16LE(c.at).has_value(), c.u16);
        EXPECT_EQ(bytes.U16BE(c.at).has_value(), c.u16);
        EXPECT_EQ(bytes.U32LE(c.at).has_value(), c.u32);
        EXPECT_EQ(bytes.Has(c.at, 2), c.u16);
    }
    EXPECT_EQ(PictureBytes({}).U16LE(0), std::nullopt);
    // A zero-length span may start at the end, 6, but not past it.
    EXPECT_TRUE(bytes.Has(6, 0));
    EXPECT_FALSE(bytes.Has(7, 0));
}

}  // namespace
