// The engine's byte reader: each width in both byte orders, reads that end at the buffer's end
// and those that would pass it.
#include "engine/byte_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

using engine::ByteOrder;
using engine::ByteReader;

// Of the nine bytes, the last, 0x80, has its high bit set, so a read ending on it shows whether it
// lands whole as the top byte, as 0x8008070605040302 requires.
const std::vector<std::uint8_t> kBytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x80};

TEST(ByteReader, ReadsEachWidthInBothOrders) {
    const ByteReader reader(kBytes);
    EXPECT_EQ(reader.U16(0, ByteOrder::Little), 0x0201u);
    EXPECT_EQ(reader.U16(0, ByteOrder::Big), 0x0102u);
    EXPECT_EQ(reader.U32(1, ByteOrder::Little), 0x05040302u);
    EXPECT_EQ(reader.U32(1, ByteOrder::Big), 0x02030405u);
    EXPECT_EQ(reader.U64(0, ByteOrder::Little), 0x0807060504030201ull);
    EXPECT_EQ(reader.U64(0, ByteOrder::Big), 0x0102030405060708ull);
    EXPECT_EQ(reader.U64(1, ByteOrder::Little), 0x8008070605040302ull) << "the last byte of the buffer";
    EXPECT_EQ(reader.U64LE(1), reader.U64(1, ByteOrder::Little));
    EXPECT_EQ(engine::ReversedBytes<std::uint32_t>(0x11223344u), 0x44332211u);
}

TEST(ByteReader, AReadPastTheEndGivesNothing) {
    const ByteReader reader(kBytes);
    // Offset 2 leaves seven bytes, 9 is the end and 10 lies past it. At UINT64_MAX - 3 the sum at
    // + 8 wraps to 4, so nullopt there holds only if the end check does not rest on that sum.
    for (const std::uint64_t at : {std::uint64_t{2}, std::uint64_t{9}, std::uint64_t{10}, UINT64_MAX - 3}) {
        SCOPED_TRACE(at);
        EXPECT_EQ(reader.U64(at, ByteOrder::Big), std::nullopt);
        EXPECT_EQ(reader.U64(at, ByteOrder::Little), std::nullopt);
    }
    // Four bytes from 6 need index 9, one past the nine-byte buffer; from 5 they end exactly at
    // it.
    EXPECT_EQ(reader.U32(6, ByteOrder::Big), std::nullopt);
    EXPECT_EQ(reader.U32(5, ByteOrder::Big), 0x06070880u);
}

}  // namespace
