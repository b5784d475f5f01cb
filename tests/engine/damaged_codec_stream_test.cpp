/*
 * Builds two-chunk zp1 and chunked-zlib containers with the fixtures and damages each in one way.
 * For each damaged container, DecodeStoredEntry must give CompressionKind::None with an empty
 * plain buffer, and the recording sink must get exactly one message of the expected text and form.
 * The case table pairs a builder lambda with that text and form. The two later tests cover a
 * chunked container whose last chunk passes its total, and decoding and encoding under a limit set
 * by SetAllocationLimitForTests.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/entry_codecs.h"
#include "tests/engine/shown_failure.h"
#include "tests/fixtures/codec_containers.h"
#include "tests/support/recording_message_sink.h"

namespace {

using namespace engine;
using fixtures::BuildChunkedZlib;
using fixtures::BuildZp1;
using fixtures::Bytes;
using fixtures::ChunkedContainerSpec;
using fixtures::CompressibleBytes;
using fixtures::SetU32;

// Each case names one of these texts as the whole string the sink must record.
constexpr const char* kDamaged = "压缩数据已损坏，数据包按原样保留，不解压！";
constexpr const char* kMismatch = "解压后大小与设定不一致！";
constexpr const char* kZlibError = "zlib错误！";
constexpr const char* kOverflow = "解压数据大小超过设定范围！";

// Function-local statics let the capture-free lambdas in the case table reach the same bytes,
// built once: 3000 and 2000 compressible bytes.
const Bytes& FirstPlain() {
    static const Bytes plain = CompressibleBytes(3000, 1);
    return plain;
}
const Bytes& SecondPlain() {
    static const Bytes plain = CompressibleBytes(2000, 2);
    return plain;
}

// Two compressed chunks give 3000 + 2000 = 5000 plain bytes, little-endian. A total given here
// replaces the declared decoded size, so 4000 leaves the data 1000 bytes over.
ChunkedContainerSpec TwoChunks(std::optional<std::uint32_t> total = std::nullopt) {
    return {{{FirstPlain(), false}, {SecondPlain(), false}}, false, 4096, total};
}

std::size_t RoundUp128(std::size_t value) { return (value + 127) / 128 * 128; }

// Reads a little-endian word, as these containers are built. bytes.at throws on a short buffer, so
// a bad offset fails the test instead of reading outside it.
std::uint32_t ReadU32(const Bytes& bytes, std::size_t at) {
    return std::uint32_t{bytes.at(at)} | std::uint32_t{bytes.at(at + 1)} << 8 |
           std::uint32_t{bytes.at(at + 2)} << 16 | std::uint32_t{bytes.at(at + 3)} << 24;
}

// Truncated, Flipped and WithU32 take the container by value, so each case damages its own copy
// and zp1 and chunked stay intact for the next case.
Bytes Truncated(Bytes bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

Bytes Flipped(Bytes bytes, std::size_t at) {
    bytes.at(at) ^= 0x5A;
    return bytes;
}

Bytes WithU32(Bytes bytes, std::size_t at, std::uint32_t value) {
    SetU32(bytes, at, value);
    return bytes;
}

struct DamagedCase {
    const char* name;
    std::function<Bytes()> build;
    const char* message;
    platform::MessageForm form;
};

TEST(DamagedCodecStreams, StayAsStoredBytesWithOneClearMessage) {
    using platform::MessageForm;
    const Bytes zp1 = BuildZp1(TwoChunks());
    const Bytes chunked = BuildChunkedZlib(TwoChunks());
    // In zp1 the total is at 4, chunk size at 8, count at 12, and a table runs from 16 in a
    // 2048-byte header, so 509 entries need 16 + 4 * 509 = 2052 bytes. Cutting at 2050 leaves two
    // bytes of the first record's length. In chunked the chunk size is at 0, the total at 8, and
    // the table from 12 in 128 bytes.
    const DamagedCase cases[] = {
        {"zp1 shorter than its header", [&] { return Truncated(zp1, 2047); }, kDamaged,
         MessageForm::Application},
        {"zp1 of only its magic", [&] { return Truncated(zp1, 4); }, kDamaged, MessageForm::Application},
        {"zp1 with more chunks than the table holds", [&] { return WithU32(zp1, 12, 509); }, kDamaged,
         MessageForm::Application},
        {"zp1 with chunk size 0", [&] { return WithU32(zp1, 8, 0); }, kDamaged, MessageForm::Application},
        {"zp1 claiming 4 GiB", [&] { return WithU32(zp1, 4, 0xFFFFFFFF); }, kDamaged,
         MessageForm::Application},
        {"zp1 cut inside a record's length", [&] { return Truncated(zp1, 2050); }, kDamaged,
         MessageForm::Application},
        {"zp1 cut inside the last stream",
         [&] { return Truncated(zp1, 2048 + RoundUp128(ReadU32(zp1, 16)) + ReadU32(zp1, 20) - 10); },
         kDamaged, MessageForm::Application},
        {"zp1 with a huge stored chunk", [&] { return WithU32(zp1, 16, 0x7FFFFFFF); }, kDamaged,
         MessageForm::Application},
        {"zp1 with a broken stream", [&] { return Flipped(zp1, 2048 + 30); }, kZlibError, MessageForm::Plain},
        {"zp1 holding more than its total", [] { return BuildZp1(TwoChunks(4000)); }, kMismatch,
         MessageForm::Application},
        {"zp1 with a stored chunk beyond its total",
         [] {
             // One stored 3000-byte chunk set against a declared total of 100.
             return BuildZp1({{{FirstPlain(), true}}, false, 4096, 100});
         },
         kMismatch, MessageForm::Application},
        {"chunked with chunk size 0", [&] { return WithU32(chunked, 0, 0); }, kDamaged,
         MessageForm::Application},
        {"chunked claiming 4 GiB", [&] { return WithU32(chunked, 8, 0xFFFFFFFF); }, kDamaged,
         MessageForm::Application},
        {"chunked cut before its second record",
         [&] { return Truncated(chunked, RoundUp128(128 + ReadU32(chunked, 12)) + 2); }, kDamaged,
         MessageForm::Application},
        {"chunked with a broken stream", [&] { return Flipped(chunked, 128 + 40); }, kZlibError,
         MessageForm::Plain},
        {"chunked passing its total before the last chunk", [] { return BuildChunkedZlib(TwoChunks(1000)); },
         kOverflow, MessageForm::Plain},
        {"chunked with a stored chunk beyond its buffer",
         [] {
             // The first chunk fills the 3000 total by itself, so the 5000-byte stored chunk after
             // it has no room in the buffer.
             return BuildChunkedZlib({{{FirstPlain(), false}, {Bytes(5000, 0x33), true}}, false, 4096, 3000});
         },
         kOverflow, MessageForm::Plain},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sink per case, so the single message counted belongs to that case alone.
        testsupport::RecordingMessageSink sink;
        const Bytes stored = c.build();
        const DecodedEntry decoded = testsupport::Shown(DecodeStoredEntry(stored, ByteOrder::Little));
        EXPECT_EQ(decoded.compression, CompressionKind::None);
        EXPECT_TRUE(decoded.plain.empty());
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].text, c.message);
        EXPECT_EQ(sink.shown[0].form, c.form);
        // Plain-form messages carry the caption "Warning!"; application-form ones have none.
        EXPECT_EQ(sink.shown[0].caption, c.form == MessageForm::Plain ? "Warning!" : "");
    }
}

// The first chunk, 3000 bytes, fits within 4000, and only the last chunk takes the data to 5000.
// All 5000 bytes are then kept with ChunkedZlib and one kOverflow message, unlike the 1000 total
// above, which the first chunk already passes.
TEST(DamagedCodecStreams, ALastChunkPassingTheTotalIsKeptWhole) {
    testsupport::RecordingMessageSink sink;
    const DecodedEntry decoded = testsupport::Shown(DecodeStoredEntry(BuildChunkedZlib(TwoChunks(4000)), ByteOrder::Little));
    EXPECT_EQ(decoded.compression, CompressionKind::ChunkedZlib);
    Bytes expected = FirstPlain();
    fixtures::AppendBytes(expected, SecondPlain());
    EXPECT_EQ(decoded.plain, expected);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, kOverflow);
}

TEST(DamagedCodecStreams, ABufferThatCannotBeHadLeavesTheEntryAsItIs) {
    testsupport::RecordingMessageSink sink;
    const Bytes zp1 = BuildZp1(TwoChunks());
    // The limit of 100 is set before both calls and cleared before any assertion, so a failing
    // ASSERT cannot leave it in force. 5000, the two chunks' plain total, is the size in the
    // expected text.
    SetAllocationLimitForTests(100);
    const DecodedEntry decoded = testsupport::Shown(DecodeStoredEntry(zp1, ByteOrder::Little));
    const std::optional<ByteBuffer> encoded =
        testsupport::Shown(EncodeStoredEntry(FirstPlain(), CompressionKind::ChunkedZlib, ByteOrder::Little)).result;
    SetAllocationLimitForTests(std::nullopt);
    EXPECT_EQ(decoded.compression, CompressionKind::None);
    EXPECT_FALSE(encoded);
    ASSERT_EQ(sink.shown.size(), 2u);
    EXPECT_EQ(sink.shown[0].text, AllocFailureText(5000));
}

}  // namespace
