/*
 * Tests the wrapper that puts an Ogg payload behind a 32-byte header, and the readers that take it
 * back out. WrapSoundStream writes the magic, the payload length at offset 4, a value word at 8
 * and a flag word at 16. It then writes the payload with each of its first 256 bytes XORed by that
 * byte's index. UnwrapSoundStream reverses the XOR for exactly the number of bytes in the length
 * word. ReadZsndHeader and SoundPayloadLength read the header alone, and streams that do not hold
 * their header or declared payload are refused with the damaged-sound message.
 */
#include "content/sounds/sound_stream.h"

#include <gtest/gtest.h>

#include "content/failure_boxes.h"
#include "tests/fixtures/fixture_bytes.h"
#include "tests/support/recording_message_sink.h"

namespace {

using fixtures::Bytes;

// Little-endian 32-bit read; the top byte is widened before its shift so a set high bit cannot
// overflow int.
std::uint32_t WordAt(const Bytes& bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (std::uint32_t{bytes[at + 3]} << 24);
}

// A stream assembled by hand: header with `length`, then `payload` as it is.
Bytes StreamWithLength(std::uint32_t length, const Bytes& payload) {
    // The payload is appended unscrambled, so unwrapping XORs these raw bytes, and the length word
    // may disagree with the bytes actually present.
    Bytes stream = {'Z', 'S', 'N', 'D'};
    fixtures::AppendU32(stream, length);
    fixtures::PadTo(stream, 32);
    fixtures::AppendBytes(stream, payload);
    return stream;
}

TEST(SoundStream, WrapScramblesTheFirst256PayloadBytes) {
    Bytes ogg = {'O', 'g', 'g', 'S'};
    // Four Ogg bytes plus 300 pattern bytes make a 304-byte payload, long enough to cross the
    // 256-byte scramble boundary.
    fixtures::AppendBytes(ogg, fixtures::PatternBytes(300, 1));
    const auto stream = content::WrapSoundStream(ogg, -1).result;
    ASSERT_TRUE(stream);
    ASSERT_EQ(stream->size(), ogg.size() + 32);
    EXPECT_EQ(Bytes(stream->begin(), stream->begin() + 4), (Bytes{'Z', 'S', 'N', 'D'}));
    EXPECT_EQ(WordAt(*stream, 4), ogg.size());
    // 'O', 'g', 'g', 'S' XORed with 0, 1, 2 and 3 give 0x4F, 0x66, 0x65 and 0x50.
    EXPECT_EQ(Bytes(stream->begin() + 32, stream->begin() + 36), (Bytes{0x4F, 0x66, 0x65, 0x50}));
    for (std::size_t i = 0; i < ogg.size(); ++i)
        ASSERT_EQ((*stream)[32 + i], i < 256 ? ogg[i] ^ i : ogg[i]) << i;
    // Bytes 20 to 31 and the word at offset 12 stay zero.
    EXPECT_EQ(Bytes(stream->begin() + 20, stream->begin() + 32), Bytes(12, 0));
    EXPECT_EQ(WordAt(*stream, 12), 0u);
}

TEST(SoundStream, ValueAndFlagWords) {
    // Only -1 is special here: it stores value 0 with flag 1. The other values shown are stored as
    // their 32-bit two's-complement word with flag 0, so -2 becomes 0xFFFFFFFE.
    const std::tuple<std::int32_t, std::uint32_t, std::uint32_t> cases[] = {
        {-1, 0, 1}, {0, 0, 0}, {5, 5, 0}, {-2, 0xFFFFFFFE, 0}};
    for (const auto& [value, valueWord, flagWord] : cases) {
        const auto stream = content::WrapSoundStream(Bytes(10, 7), value).result;
        ASSERT_TRUE(stream);
        EXPECT_EQ(WordAt(*stream, 8), valueWord) << value;
        EXPECT_EQ(WordAt(*stream, 16), flagWord) << value;
        const auto header = content::ReadZsndHeader(*stream);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->payloadLength, 10u);
        EXPECT_EQ(header->value, valueWord);
        EXPECT_EQ(header->flag, flagWord);
    }
    // 31 bytes are one short of the header, so no header is read.
    EXPECT_FALSE(content::ReadZsndHeader(Bytes(31, 0)));
}

TEST(SoundStream, WrapThenUnwrapGivesTheSameBytesForEveryLength) {
    // Lengths around 256 check both sides of the scramble boundary, along with an empty payload.
    for (std::size_t length : {0, 1, 255, 256, 257, 1000}) {
        const Bytes ogg = fixtures::PatternBytes(length, static_cast<std::uint32_t>(length));
        const auto stream = content::WrapSoundStream(ogg, 0).result;
        ASSERT_TRUE(stream);
        const auto unwrapped = content::UnwrapSoundStream(*stream);
        ASSERT_TRUE(unwrapped) << length;
        EXPECT_EQ(*unwrapped, ogg) << length;
    }
}

TEST(SoundStream, UnwrapTakesExactlyTheLengthWordsBytes) {
    const Bytes payload = fixtures::PatternBytes(100, 9);
    // A length word of 40 over 100 payload bytes yields 40 bytes, each descrambled by XOR with its
    // index; the 60 trailing bytes are ignored.
    const auto unwrapped = content::UnwrapSoundStream(StreamWithLength(40, payload));
    ASSERT_TRUE(unwrapped);
    ASSERT_EQ(unwrapped->size(), 40u);
    for (std::size_t i = 0; i < 40; ++i) EXPECT_EQ((*unwrapped)[i], payload[i] ^ i);
}

TEST(SoundStream, UnwrapIgnoresTheMagicAndTheOtherWords) {
    Bytes stream = StreamWithLength(3, {1, 2, 3});
    // Breaking the magic and one byte of the value word still unwraps: {1,2,3} XOR {0,1,2} gives
    // {1,3,1}.
    stream[0] = 'X';
    stream[9] = 0xEE;
    const auto unwrapped = content::UnwrapSoundStream(stream);
    ASSERT_TRUE(unwrapped);
    EXPECT_EQ(*unwrapped, (Bytes{1, 3, 1}));
}

TEST(SoundStream, AStreamThatDoesNotHoldItsPayloadIsRefusedWithAMessage) {
    // Each stream falls short of 32 header bytes plus its declared length. The cases are 101
    // claimed over 100 present, a length near 2^32, a 31-byte header, a header ending before its
    // length word, and nothing at all.
    const std::pair<const char*, Bytes> cases[] = {
        {"length word one past the end", StreamWithLength(101, Bytes(100))},
        {"length word far past the end", StreamWithLength(0xFFFFFFF0, Bytes(100))},
        {"header cut short", Bytes(31, 0)},
        {"no length word", Bytes{'Z', 'S', 'N', 'D', 0, 0}},
        {"empty", Bytes{}},
    };
    for (const auto& [name, stream] : cases) {
        SCOPED_TRACE(name);
        testsupport::RecordingMessageSink sink;
        // SoundPayloadLength refuses without a message; only showing the unwrap's error puts
        // exactly one box in the sink.
        EXPECT_FALSE(content::SoundPayloadLength(stream));
        const engine::Expected<engine::ByteBuffer> unwrapped = content::UnwrapSoundStream(stream);
        ASSERT_FALSE(unwrapped);
        content::ShowFailure(unwrapped.Error());
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].text, "声音数据已损坏！");
    }
    // A length exactly matching the bytes present is accepted, including zero over a bare header.
    EXPECT_EQ(content::SoundPayloadLength(StreamWithLength(100, Bytes(100))), 100u);
    EXPECT_EQ(content::SoundPayloadLength(StreamWithLength(0, {})), 0u);
}

}  // namespace
