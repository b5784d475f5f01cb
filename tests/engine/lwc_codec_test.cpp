/*
 * Drives LWC entries through a codec library loaded at run time, using stub libraries built with
 * the tests. InstallStub copies a stub to where the engine looks for the codec library in the
 * scratch program folder, and opens a separate handle. Through that handle Control reaches the
 * stub's setting and counter functions. Configure sets the stub's behaviour before the engine's
 * calls, and the counters are read after them. The fixture unloads the engine's plugin when
 * created and destroyed, so no bound library carries over between tests.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/codec_library.h"
#include "engine/entry_codecs.h"
#include "platform/dynamic_library.h"
#include "platform/path_text.h"
#include "tests/engine/shown_failure.h"
#include "tests/fixtures/codec_containers.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace engine;
using fixtures::Bytes;

struct LwcCodecTest : ::testing::Test {
    LwcCodecTest() { UnloadCodecPluginForTests(); }
    // The engine's plugin is unloaded first, then the fixture's own handle to the stub is
    // released.
    ~LwcCodecTest() override {
        UnloadCodecPluginForTests();
        stub.reset();
    }

    // Puts a built stand-in where the program looks for the codec library.
    void InstallStub(const char* builtLibrary) {
        std::filesystem::create_directories(program / "Plugins");
        // copy_file refuses an existing destination by default, which is why the last test clears
        // Plugins before installing again.
        std::filesystem::copy_file(builtLibrary, CodecLibraryPath());
        stub = platform::DynamicLibrary::Load(CodecLibraryPath());
        ASSERT_TRUE(stub);
    }

    // Looks up an exported name in the stub and casts it to the given function type; a missing
    // name is recorded as a test failure.
    template <typename Function>
    Function Control(const char* name) {
        void* address = stub->Symbol(name);
        EXPECT_NE(address, nullptr) << name;
        return reinterpret_cast<Function>(address);
    }

    // Sets, in order, how many extra times the encoder asks for a longer buffer, how far the
    // reported decoded length falls short, and whether the library gives no buffers.
    void Configure(int encodeCallsAgain, std::uint32_t reportShortBy, bool noBuffers) {
        Control<void (*)(int, std::uint32_t, int)>("CodecStub_Configure")(encodeCallsAgain, reportShortBy,
                                                                          noBuffers);
    }
    std::uint32_t DecodeCalls() { return Control<std::uint32_t (*)()>("CodecStub_DecodeCallCount")(); }
    std::uint32_t EncodeCalls() { return Control<std::uint32_t (*)()>("CodecStub_EncodeCallCount")(); }
    std::uint32_t EncodeCallLength(std::uint32_t i) {
        return Control<std::uint32_t (*)(std::uint32_t)>("CodecStub_EncodeCallLength")(i);
    }
    std::uint32_t EncodeCallPreset(std::uint32_t i) {
        return Control<std::uint32_t (*)(std::uint32_t)>("CodecStub_EncodeCallPreset")(i);
    }
    std::uint32_t LiveBuffers() { return Control<std::uint32_t (*)()>("CodecStub_LiveBuffers")(); }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const platform::Message& message : sink.shown) texts.push_back(message.text);
        return texts;
    }

    testsupport::ScratchProgramFolder program;
    testsupport::RecordingMessageSink sink;
    std::unique_ptr<platform::DynamicLibrary> stub;
    ByteOrder order = ByteOrder::Little;
};

TEST_F(LwcCodecTest, EntriesRoundTripThroughTheLibraryInBothByteOrders) {
    InstallStub(QUARNEL_CODEC_STUB);
    Configure(0, 0, false);
    for (bool bigEndian : {false, true}) {
        order = bigEndian ? ByteOrder::Big : ByteOrder::Little;
        const Bytes plain = fixtures::CompressibleBytes(20000, 9);
        const std::optional<ByteBuffer> stored = testsupport::Shown(EncodeStoredEntry(plain, CompressionKind::Lwc, order)).result;
        ASSERT_TRUE(stored);
        EXPECT_EQ(SniffCompression(*stored, stored->size(), order), CompressionKind::Lwc);
        const DecodedEntry decoded = testsupport::Shown(DecodeStoredEntry(*stored, order));
        EXPECT_EQ(decoded.compression, CompressionKind::Lwc);
        EXPECT_EQ(decoded.plain, plain);
    }
    // A LiveBuffers count of 0 shows every buffer the library handed out was freed again.
    EXPECT_EQ(LiveBuffers(), 0u);
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(LwcCodecTest, ADecodedLengthBelowTheEntryLengthReportsTheEntryLengthWithZeros) {
    InstallStub(QUARNEL_CODEC_STUB);
    struct Case {
        Bytes plain;
        std::uint32_t reportShortBy;
    };
    // Decoded output is as long as the reported length or the entry, whichever is larger. Bytes
    // past the reported length are zero, from 8990 in the 9000-byte case shortened by 10.
    const Case cases[] = {{fixtures::PatternBytes(100, 1), 0}, {fixtures::CompressibleBytes(9000, 2), 10}};
    for (const Case& c : cases) {
        Configure(0, c.reportShortBy, false);
        const Bytes entry = fixtures::BuildStubLwcEntry(c.plain);
        const std::size_t reported = c.plain.size() - c.reportShortBy;
        const DecodedEntry decoded = testsupport::Shown(DecodeStoredEntry(entry, order));
        ASSERT_EQ(decoded.compression, CompressionKind::Lwc);
        ASSERT_EQ(decoded.plain.size(), std::max(reported, entry.size()));
        EXPECT_TRUE(std::equal(decoded.plain.begin(),
                               decoded.plain.begin() + static_cast<std::ptrdiff_t>(reported),
                               c.plain.begin()));
        EXPECT_TRUE(std::all_of(decoded.plain.begin() + static_cast<std::ptrdiff_t>(reported),
                                decoded.plain.end(), [](std::uint8_t b) { return b == 0; }));
    }
    EXPECT_EQ(LiveBuffers(), 0u);
}

TEST_F(LwcCodecTest, TheEncoderIsCalledAgainWithALongerLengthWhileItAsks) {
    InstallStub(QUARNEL_CODEC_STUB);
    Configure(3, 0, false);
    const Bytes plain = fixtures::CompressibleBytes(5000, 3);
    const std::optional<ByteBuffer> stored = testsupport::Shown(EncodeStoredEntry(plain, CompressionKind::Lwc, order)).result;
    ASSERT_TRUE(stored);
    // Three extra requests give four encode calls, each 256 bytes longer than the last: 5000,
    // 5256, 5512 and 5768.
    ASSERT_EQ(EncodeCalls(), 4u);
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(EncodeCallLength(i), 5000 + 256 * i);
        EXPECT_EQ(EncodeCallPreset(i), 5000u);  // the length word is not reset between calls
    }
    EXPECT_EQ(testsupport::Shown(DecodeStoredEntry(*stored, order)).plain, plain);
    EXPECT_EQ(LiveBuffers(), 0u);
}

TEST_F(LwcCodecTest, AnEncoderThatNeverFinishesIsGivenUpWithAMessage) {
    InstallStub(QUARNEL_CODEC_STUB);
    Configure(1000, 0, false);
    EXPECT_FALSE(testsupport::Shown(EncodeStoredEntry(fixtures::CompressibleBytes(100, 3), CompressionKind::Lwc, order)).result);
    // The stub keeps asking, and the engine stops after 129 calls. The last call is 100 + 128 *
    // 256 = 100 + 0x8000 bytes long, and encoding then fails with one message.
    EXPECT_EQ(EncodeCalls(), 129u);
    EXPECT_EQ(EncodeCallLength(128), 100u + 0x8000);
    EXPECT_EQ(Texts(), std::vector<std::string>{"LWC 压缩失败！"});
}

TEST_F(LwcCodecTest, NoBufferFromTheLibraryLeavesTheEntryAsItIs) {
    InstallStub(QUARNEL_CODEC_STUB);
    Configure(0, 0, true);
    const DecodedEntry decoded =
        testsupport::Shown(DecodeStoredEntry(fixtures::BuildStubLwcEntry(fixtures::CompressibleBytes(1000, 1)), order));
    EXPECT_EQ(decoded.compression, CompressionKind::None);
    EXPECT_TRUE(decoded.plain.empty());
    EXPECT_FALSE(testsupport::Shown(EncodeStoredEntry(fixtures::CompressibleBytes(1000, 1), CompressionKind::Lwc, order)).result);
    // Decoding shows the damaged-entry text and encoding the LWC failure text, in that order.
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"压缩数据已损坏，数据包按原样保留，不解压！", "LWC 压缩失败！"}));
}

TEST_F(LwcCodecTest, AnEntryShorterThanItsHeaderSaysStaysAsItIsWithoutCallingTheLibrary) {
    InstallStub(QUARNEL_CODEC_STUB);
    Configure(0, 0, false);
    Bytes truncated = fixtures::BuildStubLwcEntry(fixtures::CompressibleBytes(1000, 1));
    truncated.pop_back();
    // An entry one byte short of its built length, the three magic bytes alone, and an 11-byte
    // entry. Each is left as None with its own message, three in all.
    for (const Bytes& entry :
         {truncated, Bytes{'L', 'W', 'C'}, Bytes{'L', 'W', 'C', 1, 0, 0, 0, 0, 0, 0, 0}}) {
        const DecodedEntry decoded = testsupport::Shown(DecodeStoredEntry(entry, order));
        EXPECT_EQ(decoded.compression, CompressionKind::None);
        EXPECT_TRUE(decoded.plain.empty());
    }
    EXPECT_EQ(sink.shown.size(), 3u);
    EXPECT_EQ(LiveBuffers(), 0u);
}

// The library sizes its output by the claimed decoded size: a claim beyond what an entry of its
// length can hold never reaches it.
TEST_F(LwcCodecTest, AClaimedDecodedSizeBeyondWhatTheEntryCanHoldStaysRawWithoutCallingTheLibrary) {
    InstallStub(QUARNEL_CODEC_STUB);
    const Bytes plain = fixtures::CompressibleBytes(1000, 4);
    // For an entry of N bytes, N * 1032 + 64 is the largest claim accepted; the cases try far
    // beyond it, one above it, and exactly it.
    const std::uint64_t honestMost = fixtures::BuildStubLwcEntry(plain).size() * 1032 + 64;
    struct Case {
        std::uint64_t claimed;
        bool decoded;
    };
    const Case cases[] = {{0xFFFFFF00u, false}, {honestMost + 1, false}, {honestMost, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.claimed);
        Configure(0, 0, false);
        sink.shown.clear();
        Bytes entry = fixtures::BuildStubLwcEntry(plain);
        // The claim goes into bytes 4 to 7, low byte first, matching the little-endian order used
        // here.
        for (int i = 0; i < 4; ++i) entry[4 + i] = static_cast<std::uint8_t>(c.claimed >> (8 * i));
        const DecodedEntry decoded = testsupport::Shown(DecodeStoredEntry(entry, order));
        // DecodeCalls shows whether the library was reached at all: once for the exact limit,
        // never for the refused claims.
        EXPECT_EQ(DecodeCalls(), c.decoded ? 1u : 0u);
        if (c.decoded) {
            EXPECT_EQ(decoded.compression, CompressionKind::Lwc);
            EXPECT_TRUE(std::equal(plain.begin(), plain.end(), decoded.plain.begin()));
            EXPECT_TRUE(sink.shown.empty());
        } else {
            EXPECT_EQ(decoded.compression, CompressionKind::None);
            EXPECT_TRUE(decoded.plain.empty());
            EXPECT_EQ(Texts(), std::vector<std::string>{"压缩数据已损坏，数据包按原样保留，不解压！"});
        }
    }
    EXPECT_EQ(LiveBuffers(), 0u);
}

TEST_F(LwcCodecTest, AMissingLibraryOrEntryPointLeavesEntriesRawWithOneMessage) {
    // First no library at all, then a stub that loads but still leaves CodecLibraryBound false.
    for (const char* library : {static_cast<const char*>(nullptr), QUARNEL_CODEC_STUB_WITHOUT_FREE}) {
        SCOPED_TRACE(library ? library : "no library");
        UnloadCodecPluginForTests();
        sink.shown.clear();
        // Plugins is removed on each pass, so the first pass finds nothing and the copy in
        // InstallStub never meets an existing file.
        std::filesystem::remove_all(program / "Plugins");
        if (library) InstallStub(library);
        LoadCodecPlugin();
        EXPECT_FALSE(CodecLibraryBound());
        const Bytes entry = fixtures::BuildStubLwcEntry(fixtures::CompressibleBytes(1000, 1));
        // Three decodes and an encode after a failed load still give one message in total: the
        // load failure text with the library's path after a CRLF.
        for (int i = 0; i < 3; ++i) {
            const DecodedEntry decoded = testsupport::Shown(DecodeStoredEntry(entry, order));
            EXPECT_EQ(decoded.compression, CompressionKind::None);
            EXPECT_TRUE(decoded.plain.empty());
        }
        EXPECT_FALSE(testsupport::Shown(EncodeStoredEntry(fixtures::CompressibleBytes(10, 1), CompressionKind::Lwc, order)).result);
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].text, "无法加载解码库，LWC 数据包按原样保留，不解压：\r\n" +
                                          platform::Utf8FromPath(CodecLibraryPath()));
        EXPECT_EQ(sink.shown[0].form, platform::MessageForm::Application);
    }
}

}  // namespace
