/*
 * Checks the entry codecs in both byte orders. Encoding then decoding gives back the plain bytes,
 * both container kinds are written in their exact layout, fixture-built stored chunks are read,
 * SniffCompression tells kinds apart in a fixed order, and odd totals or too many chunks give the
 * expected message. zp1 keeps magic, total, chunk size, count and a record table in a 2048-byte
 * header. Chunked zlib keeps chunk size, count, total and table in 128 bytes. In both, records sit
 * on 128-byte steps.
 */
#include "engine/entry_codecs.h"

#include <gtest/gtest.h>

#include "tests/engine/shown_failure.h"
#include "tests/fixtures/codec_containers.h"
#include "tests/support/recording_message_sink.h"

namespace {

using namespace engine;
using fixtures::Bytes;
using fixtures::ChunkedContainerSpec;
using fixtures::CompressibleBytes;

// Holds the sink that records every message shown during the test and the byte order the codec
// calls use; UseByteOrder switches it.
struct CodecTest : ::testing::Test {
    void UseByteOrder(bool bigEndian) { order = bigEndian ? ByteOrder::Big : ByteOrder::Little; }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const platform::Message& message : sink.shown) texts.push_back(message.text);
        return texts;
    }

    testsupport::RecordingMessageSink sink;
    ByteOrder order = ByteOrder::Little;
};

// Byte i goes to bits 8 * i in little-endian or 8 * (3 - i) in big-endian, so bytes 00 04 00 00
// read big-endian give 0x00040000.
std::uint32_t ReadU32(const Bytes& bytes, std::size_t at, bool bigEndian) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{bytes.at(at + i)} << (8 * (bigEndian ? 3 - i : i));
    return v;
}

struct RoundTripCase {
    CompressionKind kind;
    std::size_t size;
};

TEST_F(CodecTest, EncodingThenDecodingGivesTheSameBytesInBothByteOrders) {
    // Sizes sit around the chunk sizes written in the headers, 0x40000 for zp1 and 0x100000 for
    // chunked zlib. Each kind tries one byte, exactly one chunk, one byte over, several chunks
    // plus a tail, and nothing.
    const RoundTripCase cases[] = {
        {CompressionKind::Zp1, 1},
        {CompressionKind::Zp1, 0x40000},
        {CompressionKind::Zp1, 0x40001},
        {CompressionKind::Zp1, 3 * 0x40000 + 5},
        {CompressionKind::Zp1, 0},
        {CompressionKind::ChunkedZlib, 1},
        {CompressionKind::ChunkedZlib, 0x100001},
        {CompressionKind::ChunkedZlib, 2 * 0x100000},
        {CompressionKind::ChunkedZlib, 0},
    };
    for (bool bigEndian : {false, true}) {
        UseByteOrder(bigEndian);
        for (const RoundTripCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << " size " << c.size
                                            << (bigEndian ? " big-endian" : " little-endian"));
            const Bytes plain = CompressibleBytes(c.size, static_cast<std::uint32_t>(c.size));
            const std::optional<ByteBuffer> stored = testsupport::Shown(EncodeStoredEntry(plain, c.kind, order)).result;
            ASSERT_TRUE(stored);
            // Every stored container is a whole number of 128-byte steps, the empty input
            // included.
            EXPECT_EQ(stored->size() % 128, 0u);
            const DecodedEntry decoded = testsupport::Shown(DecodeStoredEntry(*stored, order));
            EXPECT_EQ(decoded.compression, c.kind);
            EXPECT_EQ(decoded.plain, plain);
        }
    }
    EXPECT_TRUE(sink.shown.empty());
}

// CompressionKind::None and the out-of-range kind 9 both return the input as it is. Bytes in no
// known container decode to None with an empty buffer, not a copy.
TEST_F(CodecTest, KindNoneEncodesToTheSameBytesAndDecodesToNothingOfItsOwn) {
    const Bytes plain = fixtures::PatternBytes(300, 3);
    EXPECT_EQ(testsupport::Shown(EncodeStoredEntry(plain, CompressionKind::None, order)).result, plain);
    EXPECT_EQ(testsupport::Shown(EncodeStoredEntry(plain, static_cast<CompressionKind>(9), order)).result, plain);
    const DecodedEntry decoded = testsupport::Shown(DecodeStoredEntry(plain, order));
    EXPECT_EQ(decoded.compression, CompressionKind::None);
    EXPECT_TRUE(decoded.plain.empty());
}

TEST_F(CodecTest, Zp1OfOneChunkAndOneByteMoreHasTwoRecordsAt128ByteSteps) {
    for (bool bigEndian : {false, true}) {
        UseByteOrder(bigEndian);
        // 0x40001 is one full chunk plus one byte, so the count at 12 is 2 and the table holds two
        // sizes, at 16 and 20.
        const Bytes plain = CompressibleBytes(0x40001, 5);
        const Bytes stored = *testsupport::Shown(EncodeZp1(plain, order)).result;
        const Bytes magic = bigEndian ? Bytes{0, 0x31, 0x70, 0x7A} : Bytes{0x7A, 0x70, 0x31, 0};
        const Bytes chunkSize = bigEndian ? Bytes{0, 4, 0, 0} : Bytes{0, 0, 4, 0};
        EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 4), magic);
        EXPECT_EQ(Bytes(stored.begin() + 8, stored.begin() + 12), chunkSize);
        EXPECT_EQ(ReadU32(stored, 4, bigEndian), 0x40001u);
        EXPECT_EQ(ReadU32(stored, 12, bigEndian), 2u);
        const std::uint32_t first = ReadU32(stored, 16, bigEndian);
        const std::uint32_t second = ReadU32(stored, 20, bigEndian);
        // Each table entry is its record's length word plus 4.
        EXPECT_EQ(ReadU32(stored, 2048, bigEndian) + 4, first);
        // The second record starts where the first, rounded up to 128, ends: a first size of 300
        // puts it at 2048 + 384 = 2432.
        const std::size_t secondRecord = 2048 + (first + 127) / 128 * 128;
        EXPECT_EQ(ReadU32(stored, secondRecord, bigEndian) + 4, second);
        EXPECT_EQ(stored.size(), secondRecord + (second + 127) / 128 * 128);
        for (std::size_t i = 24; i < 2048; ++i) ASSERT_EQ(stored[i], 0) << i;
    }
}

TEST_F(CodecTest, ChunkedZlibHeaderTableAndPaddingAreWrittenAsLaidOut) {
    for (bool bigEndian : {false, true}) {
        UseByteOrder(bigEndian);
        // 0x100001 is one chunk of 0x100000 plus one byte, so the count at 4 is 2. The table
        // entries sit at 12 and 16, with zeros after them up to 128.
        const Bytes plain = CompressibleBytes(0x100001, 6);
        const Bytes stored = *testsupport::Shown(EncodeChunkedZlib(plain, order)).result;
        const Bytes chunkSize = bigEndian ? Bytes{0, 0x10, 0, 0} : Bytes{0, 0, 0x10, 0};
        EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 4), chunkSize);
        EXPECT_EQ(ReadU32(stored, 4, bigEndian), 2u);
        EXPECT_EQ(ReadU32(stored, 8, bigEndian), 0x100001u);
        for (std::size_t i = 20; i < 128; ++i) ASSERT_EQ(stored[i], 0) << i;
        const std::uint32_t first = ReadU32(stored, 12, bigEndian);
        EXPECT_EQ(ReadU32(stored, 128, bigEndian) + 4, first);
        // 0x78 at 132, just after the first length word, is the first byte of a zlib stream
        // header.
        EXPECT_EQ(stored[132], 0x78);
        const std::size_t secondRecord = (128 + first + 127) / 128 * 128;
        // The gap from the first record's end to the next 128-byte step is zero-filled.
        for (std::size_t i = 128 + first; i < secondRecord; ++i) ASSERT_EQ(stored[i], 0) << i;
        EXPECT_EQ(ReadU32(stored, secondRecord, bigEndian) + 4, ReadU32(stored, 16, bigEndian));
    }
}

TEST_F(CodecTest, StoredChunksAreReadInBothFormatsAndBothByteOrders) {
    // The stored chunk's first word is no length: its table entry differs from that word + 4.
    const Bytes first = CompressibleBytes(1000, 1);
    const Bytes stored = fixtures::PatternBytes(333, 2);
    const Bytes last = CompressibleBytes(700, 3);
    Bytes expected = first;
    fixtures::AppendBytes(expected, stored);
    fixtures::AppendBytes(expected, last);
    for (bool bigEndian : {false, true}) {
        UseByteOrder(bigEndian);
        const ChunkedContainerSpec spec{
            {{first, false}, {stored, true}, {last, false}}, bigEndian, 1000, std::nullopt};
        const Bytes zp1 = fixtures::BuildZp1(spec);
        const Bytes chunked = fixtures::BuildChunkedZlib(spec);
        EXPECT_EQ(testsupport::Shown(DecodeZp1(zp1, order)).result, expected);
        EXPECT_EQ(testsupport::Shown(DecodeChunkedZlib(chunked, order)).result, expected);
        // A stored chunk inside does not stop DecodeStoredEntry recognising the container as
        // chunked zlib.
        EXPECT_EQ(testsupport::Shown(DecodeStoredEntry(chunked, order)).compression, CompressionKind::ChunkedZlib);
    }
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(CodecTest, RecognitionFollowsTheOrderOfTheTests) {
    UseByteOrder(false);
    Bytes lwcLookingLikeZp1 = {'L', 'W', 'C', 0};
    // 'LWC' followed by a zero byte is taken as Lwc.
    EXPECT_EQ(SniffCompression(lwcLookingLikeZp1, 4, order), CompressionKind::Lwc);
    // 'zp1' followed by 0x55 still counts as zp1. The reversed bytes match only in big-endian, and
    // an entry length of 3 is too short.
    EXPECT_EQ(SniffCompression(Bytes{'z', 'p', '1', 0x55}, 4, order), CompressionKind::Zp1);
    EXPECT_EQ(SniffCompression(Bytes{'z', 'p', '1'}, 3, order), CompressionKind::None);
    EXPECT_EQ(SniffCompression(Bytes{0x55, 0x31, 0x70, 0x7A}, 4, order), CompressionKind::None);
    UseByteOrder(true);
    EXPECT_EQ(SniffCompression(Bytes{0x55, 0x31, 0x70, 0x7A}, 4, order), CompressionKind::Zp1);
    UseByteOrder(false);

    const Bytes chunked = fixtures::BuildChunkedZlib({{{CompressibleBytes(50, 1), false}}, false, {}, {}});
    ASSERT_EQ(SniffCompression(chunked, chunked.size(), order), CompressionKind::ChunkedZlib);
    // 31 bytes, with 31 as the entry length, are too short for the chunked header to be accepted.
    EXPECT_EQ(SniffCompression(Bytes(chunked.begin(), chunked.begin() + 31), 31, order),
              CompressionKind::None);
    // The first bytes of a longer entry are enough, as long as they reach the first record.
    EXPECT_EQ(SniffCompression(Bytes(chunked.begin(), chunked.begin() + 133), chunked.size(), order),
              CompressionKind::ChunkedZlib);
    // 133 bytes reach index 132, where the 0x78 after the first length word sits; 132 bytes stop
    // one short of it.
    EXPECT_EQ(SniffCompression(Bytes(chunked.begin(), chunked.begin() + 132), chunked.size(), order),
              CompressionKind::None);
    Bytes notZlib = chunked;
    // 0x79 in place of the zlib header byte makes the same bytes unrecognised.
    notZlib[132] = 0x79;
    EXPECT_EQ(SniffCompression(notZlib, notZlib.size(), order), CompressionKind::None);
    // 8158 chunks put the data start at 0x8000, beyond the limit.
    Bytes tooManyChunks(0x8100, 0);
    fixtures::SetU32(tooManyChunks, 4, 8158);
    fixtures::SetU32(tooManyChunks, 12, 12);
    // The record at 0x8000 has length word 8, matching table entry 12 minus 4, with 0x78 after it,
    // so only the data start rules these bytes out. DecodeStoredEntry then leaves them as None
    // too.
    fixtures::SetU32(tooManyChunks, 0x8000, 8);
    tooManyChunks[0x8004] = 0x78;
    EXPECT_EQ(SniffCompression(tooManyChunks, tooManyChunks.size(), order), CompressionKind::None);
    EXPECT_EQ(testsupport::Shown(DecodeStoredEntry(tooManyChunks, order)).compression, CompressionKind::None);
}

// A declared total of 1500 over 1000 bytes of data gives 1500 bytes, the last 500 of them zero,
// plus one application-form message. A total below the data is refused instead.
TEST_F(CodecTest, Zp1ThatProducesLessThanItsTotalKeepsTheTotalWithZeros) {
    const Bytes plain = CompressibleBytes(1000, 4);
    const Bytes stored = fixtures::BuildZp1({{{plain, false}}, false, {}, 1500});
    const DecodedEntry decoded = testsupport::Shown(DecodeStoredEntry(stored, order));
    ASSERT_EQ(decoded.compression, CompressionKind::Zp1);
    ASSERT_EQ(decoded.plain.size(), 1500u);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), decoded.plain.begin()));
    EXPECT_TRUE(std::all_of(decoded.plain.begin() + 1000, decoded.plain.end(),
                            [](std::uint8_t b) { return b == 0; }));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "解压后大小与设定不一致！");
    EXPECT_EQ(sink.shown[0].form, platform::MessageForm::Application);
}

TEST_F(CodecTest, Zp1WithMoreChunksThanTheTableHoldsIsRefused) {
    // One byte beyond what kZp1MaxChunks chunks of kZp1ChunkSize can hold needs one chunk more
    // than the table has room for.
    const Bytes plain(std::size_t{kZp1MaxChunks} * kZp1ChunkSize + 1, 0);
    EXPECT_FALSE(testsupport::Shown(EncodeZp1(plain, order)).result);
    ASSERT_EQ(Texts(), std::vector<std::string>{"数据过大，无法按原格式压缩！"});
}

}  // namespace
