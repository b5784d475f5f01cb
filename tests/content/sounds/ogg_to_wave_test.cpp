/*
 * Checks the Ogg Vorbis to WAVE conversion through two entry points: one takes a file path and one
 * takes a span of bytes in memory. Both go through a helper that shows each returned failure box
 * before handing back the optional buffer. Inputs come from the fixture encoder, and damaged
 * inputs are made by cutting them at page offsets or flipping bytes in place. Results are checked
 * by reading the 44-byte little-endian header directly. The cases cover header layout, signed
 * sample values, empty streams, refused inputs, truncated streams, and streams that decode to far
 * more data than their length allows.
 */
#include "content/sounds/ogg_to_wave.h"

#include <gtest/gtest.h>

#include "content/failure_boxes.h"
#include "content/sounds/sound_stream.h"
#include "content/translate.h"
#include "tests/fixtures/ogg_builder.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"

namespace {

using fixtures::Bytes;

// The decodes, their boxes shown the way the sound preview shows them.
std::optional<engine::ByteBuffer> Shown(content::WaveDecode decoded) {
    // Showing the failures before returning puts any box into whatever message sink is live, which
    // is how the damaged-sound test sees it; the result is then moved out of the decode passed by
    // value.
    content::ShowFailures(decoded.failures);
    return std::move(decoded.result);
}
std::optional<engine::ByteBuffer> DecodeFile(const std::filesystem::path& path) {
    return Shown(content::DecodeOggToWave(path));
}
std::optional<engine::ByteBuffer> DecodeBytes(std::span<const std::uint8_t> ogg) {
    return Shown(content::DecodeOggBytesToWave(ogg));
}

// Reads a little-endian 32-bit word. The top byte is widened before its shift by 24 because a byte
// promoted to int would overflow int when shifted that far with its high bit set.
std::uint32_t U32(const engine::ByteBuffer& bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (std::uint32_t{bytes[at + 3]} << 24);
}
std::uint16_t U16(const engine::ByteBuffer& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}
std::string Text(const engine::ByteBuffer& bytes, std::size_t at) {
    return std::string(bytes.begin() + at, bytes.begin() + at + 4);
}

// One encoding to decode: channel count, sample rate and frames per channel.
struct WaveCase {
    int channels;
    long rate;
    long frames;
};

TEST(OggToWave, HeaderFieldsAndSampleCountOfMonoAndStereoFiles) {
    const WaveCase cases[] = {{1, 22050, 4410}, {2, 44100, 8820}, {2, 22050, 1}};
    for (const WaveCase& c : cases) {
        SCOPED_TRACE(c.channels);
        testsupport::ScratchFolder folder;
        testsupport::WriteFileBytes(folder / "a.ogg",
                                    fixtures::EncodeOggVorbis({c.channels, c.rate, c.frames}));
        const auto wave = DecodeFile(folder / "a.ogg");
        ASSERT_TRUE(wave);
        // Sixteen-bit samples take two bytes per channel per frame, so the stereo 8820-frame case
        // needs 8820·2·2 = 35280 data bytes and a 35324-byte file with the 44-byte header.
        const std::uint32_t dataSize = static_cast<std::uint32_t>(c.frames * c.channels * 2);
        ASSERT_EQ(wave->size(), dataSize + 44u);
        EXPECT_EQ(Text(*wave, 0), "RIFF");
        // The RIFF size counts everything after its own word, which is the file size minus 8, so
        // it is the data size plus 36.
        EXPECT_EQ(U32(*wave, 4), dataSize + 36);
        EXPECT_EQ(Text(*wave, 8), "WAVE");
        EXPECT_EQ(Text(*wave, 12), "fmt ");
        EXPECT_EQ(U32(*wave, 16), 16u);
        // Format tag 1 is integer PCM. The byte rate is rate·channels·2, which is 176400 for 44100
        // Hz stereo. The block align at offset 32 is one frame, channels·2 bytes.
        EXPECT_EQ(U16(*wave, 20), 1u);
        EXPECT_EQ(U16(*wave, 22), c.channels);
        EXPECT_EQ(U32(*wave, 24), static_cast<std::uint32_t>(c.rate * c.channels * 2));
        EXPECT_EQ(U16(*wave, 32), c.channels * 2);
        EXPECT_EQ(U16(*wave, 34), 16u);
        EXPECT_EQ(Text(*wave, 36), "data");
        EXPECT_EQ(U32(*wave, 40), dataSize);
    }
}

TEST(OggToWave, SamplesAreTheSignedToneTheFileHolds) {
    const auto wave = DecodeBytes(fixtures::EncodeOggVorbis({1, 22050, 22050, 441.0f}));
    ASSERT_TRUE(wave);
    int peak = 0;
    int negative = 0;
    // Walks every whole two-byte sample after the header; the bound stops before a lone trailing
    // byte.
    for (std::size_t at = 44; at + 1 < wave->size(); at += 2) {
        const auto sample = static_cast<std::int16_t>(U16(*wave, at));
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
        negative += sample < 0;
    }
    EXPECT_NEAR(peak, 16384, 2500);  // a tone of half the full scale
    // Only a signed reading yields negative samples, and a tone swinging both ways should put well
    // over a third of the 22050 samples below zero.
    EXPECT_GT(negative, 22050 / 3);
}

TEST(OggToWave, AStreamWithoutSamplesGivesAnEmptyDataChunk) {
    const auto wave = DecodeBytes(fixtures::EncodeOggVorbis({1, 22050, 0}));
    ASSERT_TRUE(wave);
    // With no frames only the header remains: 44 bytes, RIFF size 36, data size 0.
    ASSERT_EQ(wave->size(), 44u);
    EXPECT_EQ(U32(*wave, 4), 36u);
    EXPECT_EQ(U32(*wave, 40), 0u);
}

TEST(OggToWave, FilesThatAreNotWholeOggVorbisGiveNothing) {
    // Three seconds make two header pages and several audio pages.
    const Bytes good = fixtures::EncodeOggVorbis({2, 44100, 3 * 44100});
    // Offsets of each page start. pages[3] is the fourth page, which lies among the audio pages,
    // and at least five pages means more audio follows it.
    const std::vector<std::size_t> pages = fixtures::OggPageOffsets(good);
    ASSERT_GE(pages.size(), 5u);
    Bytes damaged = good;  // a broken page amid the audio is a hole in the stream
    // Flips 64 bytes starting 100 bytes into that page.
    for (std::size_t at = pages[3] + 100; at < pages[3] + 164; ++at) damaged[at] ^= 0x5A;
    // The cut 100 bytes into the second page leaves the header pages incomplete.
    const std::pair<const char*, Bytes> cases[] = {
        {"not Ogg", fixtures::PatternBytes(5000, 4)},
        {"empty", Bytes{}},
        {"cut inside the headers",
         Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(pages[1] + 100))},
        {"audio page damaged", damaged},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(DecodeBytes(bytes));
    }
    testsupport::ScratchFolder folder;
    // A path with no file behind it also gives no buffer.
    EXPECT_FALSE(DecodeFile(folder / "missing.ogg"));
}

TEST(OggToWave, ATruncatedStreamDecodesTheWholePagesItHolds) {
    const Bytes good = fixtures::EncodeOggVorbis({2, 44100, 3 * 44100});
    const std::vector<std::size_t> pages = fixtures::OggPageOffsets(good);
    ASSERT_GE(pages.size(), 4u);
    const auto full = DecodeBytes(good);
    const auto cut =
        DecodeBytes(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(pages.back() + 10)));
    ASSERT_TRUE(full);
    ASSERT_TRUE(cut);
    // The cut result must hold some audio yet less than the full decode, and its data-size word
    // must match the bytes actually produced.
    EXPECT_GT(cut->size(), 44u);
    EXPECT_LT(cut->size(), full->size());
    EXPECT_EQ(U32(*cut, 40) + 44, cut->size());
}

// Streams of one-byte packets, each half a long block of silence in every channel: many
// channels make a few kilobytes decode to hundreds of megabytes. A stream that decodes to more
// than a sound of its length can hold is refused with the damaged-sound box before it is all
// decoded; a short run of such packets still decodes.
TEST(OggToWave, AStreamDecodingToFarMoreThanASoundOfItsLengthIsRefusedAsDamaged) {
    struct Case {
        int channels;
        std::size_t packets;
        bool refused;
    };
    // Many channels with many packets is refused. The same channel count with only 12 packets
    // decodes, and so do two channels with 400 packets.
    const Case cases[] = {{255, 400, true}, {255, 12, false}, {2, 400, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.packets << " packets");
        // The sink is made per case and starts empty, so the one-message count belongs to this
        // case alone.
        testsupport::RecordingMessageSink sink;
        const Bytes ogg = fixtures::BuildMinimalPacketOgg(c.channels, 48000, c.packets);
        const auto wave = DecodeBytes(ogg);
        if (c.refused) {
            EXPECT_FALSE(wave);
            ASSERT_EQ(sink.shown.size(), 1u);
            EXPECT_EQ(sink.shown[0].text, content::Translate(content::kDamagedSoundText));
        } else {
            ASSERT_TRUE(wave);
            // The lower bound counts 1024 two-byte frames per channel for all but two packets: for
            // 255 channels and 12 packets it is 44 + 255·2·1024·10 = 5,222,444 bytes.
            EXPECT_GT(wave->size(), 44u + c.channels * 2 * 1024 * (c.packets - 2));
            EXPECT_EQ(U32(*wave, 40) + 44, wave->size());
            EXPECT_TRUE(sink.shown.empty());
        }
    }
}

}  // namespace
