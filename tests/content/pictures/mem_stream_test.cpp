/*
 * Exercises MemStream, a growable byte buffer driven through stdio-like write, read, seek and tell
 * calls that take an item size and count and return whole items. The first write grows capacity to
 * 4096, and capacity moves to 8192 once the data would fill 4096. Seeks may go past the end, and a
 * later write fills the gap with zeros.
 */
#include "content/pictures/mem_stream.h"

#include <gtest/gtest.h>

#include "tests/fixtures/fixture_bytes.h"

namespace {

using content::MemStream;
using fixtures::Bytes;

// Exactly 4096 bytes still grows the buffer to 8192, because capacity is kept at least one byte
// above the size.
TEST(MemStream, GrowsTo4096FirstAndKeepsASpareByte) {
    MemStream stream;
    Bytes hundred = fixtures::PatternBytes(100, 1);
    EXPECT_EQ(content::MemStreamWrite(hundred.data(), 1, 100, &stream), 100u);
    EXPECT_EQ(stream.capacity, 4096);
    EXPECT_EQ(stream.size, 100);
    EXPECT_EQ(stream.position, 100);
    EXPECT_EQ(Bytes(stream.data.begin(), stream.data.begin() + 100), hundred);

    MemStream full;
    Bytes page(4096, 7);
    EXPECT_EQ(content::MemStreamWrite(page.data(), 4096, 1, &full), 1u);
    EXPECT_EQ(full.capacity, 8192);
}

// Origins 0, 1 and 2 count from the start, the current position and the size; origin 5 is taken
// here as from the start. A seek before 0 or beyond the largest position returns -1 and leaves the
// position unchanged, so it stays at 100 and later at 7.
TEST(MemStream, SeekFromEachOrigin) {
    MemStream stream;
    Bytes hundred(100, 1);
    content::MemStreamWrite(hundred.data(), 10, 10, &stream);
    EXPECT_EQ(content::MemStreamSeek(&stream, -1, 0), -1);
    EXPECT_EQ(content::MemStreamTell(&stream), 100);
    EXPECT_EQ(content::MemStreamSeek(&stream, 8, 2), 0);
    EXPECT_EQ(content::MemStreamTell(&stream), 108);
    EXPECT_EQ(content::MemStreamSeek(&stream, -50, 1), 0);
    EXPECT_EQ(content::MemStreamTell(&stream), 58);
    EXPECT_EQ(content::MemStreamSeek(&stream, -59, 1), -1);
    EXPECT_EQ(content::MemStreamSeek(&stream, 7, 5), 0);
    EXPECT_EQ(content::MemStreamTell(&stream), 7);
    EXPECT_EQ(content::MemStreamSeek(&stream, 0x7FFFFFFFFFFFL, 0), -1);
    EXPECT_EQ(content::MemStreamTell(&stream), 7);
}

// Reading from 80 of 100, two 16-byte items find only 20 bytes: one whole item is copied, yet the
// position moves on to the size, 100, not 96.
TEST(MemStream, ReadsWholeItemsOnlyAndStopsAtTheSize) {
    MemStream stream;
    Bytes data = fixtures::PatternBytes(100, 2);
    content::MemStreamWrite(data.data(), 1, 100, &stream);
    content::MemStreamSeek(&stream, 80, 0);
    Bytes out(32, 0);
    EXPECT_EQ(content::MemStreamRead(out.data(), 16, 2, &stream), 1u);
    EXPECT_EQ(stream.position, 100);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 16), Bytes(data.begin() + 80, data.begin() + 96));
    EXPECT_EQ(content::MemStreamRead(out.data(), 16, 0, &stream), 0u);
    content::MemStreamSeek(&stream, 0, 0);
    EXPECT_EQ(content::MemStreamRead(out.data(), 4, 8, &stream), 8u);
    EXPECT_EQ(stream.position, 32);
}

// Writing at 5000 makes the size 5004, more than 4096 holds, so capacity becomes 8192, and bytes 4
// to 4999 read as zero.
TEST(MemStream, AGapLeftBySeekingPastTheEndReadsAsZero) {
    MemStream stream;
    Bytes four = {1, 2, 3, 4};
    content::MemStreamWrite(four.data(), 1, 4, &stream);
    content::MemStreamSeek(&stream, 5000, 0);
    content::MemStreamWrite(four.data(), 1, 4, &stream);
    EXPECT_EQ(stream.size, 5004);
    EXPECT_EQ(stream.capacity, 8192);
    EXPECT_EQ(Bytes(stream.data.begin() + 4, stream.data.begin() + 5000), Bytes(4996, 0));
}

// Seeking to 0x7FFFFFFF is allowed, but writing one byte there would pass the largest capacity.
// The write returns 0 items and leaves capacity, size and position untouched.
TEST(MemStream, AWriteThatWouldPassTheLargestCapacityFailsAndChangesNothing) {
    MemStream stream;
    Bytes one = {9};
    content::MemStreamSeek(&stream, 0x7FFFFFFF, 0);
    EXPECT_EQ(content::MemStreamWrite(one.data(), 1, 1, &stream), 0u);
    EXPECT_EQ(stream.capacity, 0);
    EXPECT_EQ(stream.size, 0);
    EXPECT_EQ(stream.position, 0x7FFFFFFF);
}

}  // namespace
