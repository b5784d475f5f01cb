/*
 * Checks ReadPcmWave on RIFF WAVE images built by RiffWave and FormatBody. Cases cover images it
 * must accept, with the channels, sample size, rate and samples it finds; images it must refuse;
 * and every prefix of a valid image. Small helpers overwrite a little-endian 32-bit field, cut
 * bytes from the end or append bytes, so one case breaks one thing in an otherwise valid image.
 * Accepted samples are checked to lie inside the image's own buffer.
 */
#include "platform/wave_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "tests/support/wave_fixture.h"

namespace {

using platform::PcmWave;
using platform::ReadPcmWave;
using testsupport::FormatBody;
using testsupport::RiffWave;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kPcm = 1;

// Bytes 0xA0, 0xA1 and so on, so a wrong offset or length shows as wrong values.
Bytes Ramp(std::size_t count) {
    Bytes bytes;
    for (std::size_t i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(0xA0 + i));
    return bytes;
}

// Writes `value` little-endian at `offset`; 0x12345678 at offset 4 stores 78 56 34 12 in bytes 4
// to 7. The offset must leave four bytes in the image.
Bytes WithU32(Bytes image, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return image;
}

// Bytes 4 to 7, right after the 'RIFF' tag, hold the RIFF chunk's size.
Bytes WithRiffSize(Bytes image, std::uint32_t size) { return WithU32(std::move(image), 4, size); }

// Where the size of the chunk after a 16-byte "fmt " chunk is stored.
constexpr std::size_t kSecondChunkSize = 12 + 8 + 16 + 4;

Bytes Cut(Bytes image, std::size_t bytesRemoved) {
    image.resize(image.size() - bytesRemoved);
    return image;
}

Bytes Append(Bytes image, const Bytes& tail) {
    image.insert(image.end(), tail.begin(), tail.end());
    return image;
}

// Mono 16-bit PCM at 22050 samples per second.
const Bytes kMonoFormat = FormatBody(kPcm, 1, 22050, 16);

TEST(ReadPcmWave, FindsTheFormatAndTheSamplesOfPlayableImages) {
    Bytes extendedFormat = kMonoFormat;
    extendedFormat.insert(extendedFormat.end(), {0, 0});  // the extension's size, 0
    const struct {
        const char* name;
        Bytes image;
        std::uint16_t channels;
        std::uint16_t bitsPerSample;
        // Two channels of 16 bits make a 4-byte block, so of 7 data bytes only 4 are kept.
        // RiffWave's false leaves an odd chunk unpadded, accepted only when nothing follows it.
        Bytes samples;
    } cases[] = {
        {"plain", RiffWave({{"fmt ", kMonoFormat}, {"data", Ramp(8)}}), 1, 16, Ramp(8)},
        {"format with an extension size", RiffWave({{"fmt ", extendedFormat}, {"data", Ramp(8)}}), 1, 16,
         Ramp(8)},
        {"padded odd chunk before the format",
         RiffWave({{"LIST", Ramp(3)}, {"fmt ", kMonoFormat}, {"data", Ramp(8)}}), 1, 16, Ramp(8)},
        {"padded odd chunk between format and data",
         RiffWave({{"fmt ", kMonoFormat}, {"fact", Ramp(1)}, {"data", Ramp(8)}}), 1, 16, Ramp(8)},
        {"data before the format", RiffWave({{"data", Ramp(8)}, {"fmt ", kMonoFormat}}), 1, 16, Ramp(8)},
        {"odd 8-bit data last, unpadded",
         RiffWave({{"fmt ", FormatBody(kPcm, 1, 8000, 8)}, {"data", Ramp(5)}}, false), 1, 8, Ramp(5)},
        {"a part of a block at the end is left out",
         RiffWave({{"fmt ", FormatBody(kPcm, 2, 44100, 16)}, {"data", Ramp(7)}}), 2, 16, Ramp(4)},
        {"no samples", RiffWave({{"fmt ", kMonoFormat}, {"data", {}}}), 1, 16, {}},
        {"streamed, RIFF size 0", WithRiffSize(RiffWave({{"fmt ", kMonoFormat}, {"data", Ramp(8)}}), 0), 1,
         16, Ramp(8)},
        {"RIFF size past the end",
         WithRiffSize(RiffWave({{"fmt ", kMonoFormat}, {"data", Ramp(8)}}), 0xFFFFFFFF), 1, 16, Ramp(8)},
        {"stray bytes after the chunks",
         Append(RiffWave({{"fmt ", kMonoFormat}, {"data", Ramp(8)}}), {1, 2, 3}), 1, 16, Ramp(8)},
        {"cut chunk after the data",
         Cut(RiffWave({{"fmt ", kMonoFormat}, {"data", Ramp(8)}, {"LIST", Ramp(20)}}), 10), 1, 16, Ramp(8)},
    };
    for (const auto& c : cases) {
        const std::optional<PcmWave> wave = ReadPcmWave(c.image);
        ASSERT_TRUE(wave) << c.name;
        EXPECT_EQ(wave->format.channels, c.channels) << c.name;
        EXPECT_EQ(wave->format.bitsPerSample, c.bitsPerSample) << c.name;
        // The samples must equal the expected bytes and, when there are any, lie within c.image's
        // own storage.
        EXPECT_EQ(Bytes(wave->samples.begin(), wave->samples.end()), c.samples) << c.name;
        if (!c.samples.empty()) {
            EXPECT_GE(wave->samples.data(), c.image.data()) << c.name;
            EXPECT_LE(wave->samples.data() + wave->samples.size(), c.image.data() + c.image.size()) << c.name;
        }
    }
    const std::optional<PcmWave> mono = ReadPcmWave(RiffWave({{"fmt ", kMonoFormat}, {"data", Ramp(2)}}));
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->format.samplesPerSecond, 22050u);
    // The block is 1 channel × 2 bytes = 2, and the byte rate 22050 × 2 = 44100.
    EXPECT_EQ(mono->format.BlockAlign(), 2u);
    EXPECT_EQ(mono->format.AverageBytesPerSecond(), 44100u);
}

TEST(ReadPcmWave, RefusesImagesThatAreNoPlayablePcmWave) {
    const Bytes good = RiffWave({{"fmt ", kMonoFormat}, {"data", Ramp(8)}});
    Bytes riffx = good;
    // 'RIFF' becomes 'RIFX', the big-endian form.
    riffx[3] = 'X';
    Bytes avi = good;
    // Bytes 8 to 11 hold the form type, here 'AVI ' instead of 'WAVE'.
    avi[8] = 'A', avi[9] = 'V', avi[10] = 'I', avi[11] = ' ';
    const auto withFormat = [](const Bytes& format) {
        return RiffWave({{"fmt ", format}, {"data", Ramp(8)}});
    };
    const struct {
        const char* name;
        // Tags 3, 2 and 0xFFFE are not PCM's 1. The fifth FormatBody argument is a block size that
        // disagrees with channels and bits: 3 for 16-bit mono, or 0 where 16384 × 4 bytes is
        // 65536. A rate of 0xFFFFFFFF × 4 bytes passes 32 bits.
        Bytes image;
    } cases[] = {
        {"empty", {}},
        {"shorter than the RIFF header", Bytes(good.begin(), good.begin() + 11)},
        {"RIFX", riffx},
        {"not a WAVE form", avi},
        {"no format", RiffWave({{"data", Ramp(8)}})},
        {"no data", RiffWave({{"fmt ", kMonoFormat}})},
        {"floating point", withFormat(FormatBody(3, 1, 22050, 32))},
        {"ADPCM", withFormat(FormatBody(2, 1, 22050, 4, 256))},
        {"extensible", withFormat(FormatBody(0xFFFE, 2, 44100, 16))},
        {"format shorter than PCM's", withFormat(Bytes(kMonoFormat.begin(), kMonoFormat.begin() + 14))},
        {"format cut by the end", Cut(RiffWave({{"fmt ", kMonoFormat}}), 4)},
        {"data one byte past the end", Cut(good, 1)},
        {"data chunk header cut", Cut(good, 10)},
        {"no channels", withFormat(FormatBody(kPcm, 0, 22050, 16))},
        {"no rate", withFormat(FormatBody(kPcm, 1, 0, 16))},
        {"12-bit samples", withFormat(FormatBody(kPcm, 1, 22050, 12, 2))},
        {"block size that lies", withFormat(FormatBody(kPcm, 1, 22050, 16, 3))},
        {"block of 65536 bytes, stored as 0", withFormat(FormatBody(kPcm, 16384, 22050, 32, 0))},
        {"byte rate past 32 bits", withFormat(FormatBody(kPcm, 2, 0xFFFFFFFF, 16))},
        {"data size far past the end", WithU32(good, kSecondChunkSize, 0xFFFFFFFF)},
        {"chunk before the data reaching far past the end",
         WithU32(RiffWave({{"fmt ", kMonoFormat}, {"LIST", Bytes(4)}, {"data", Ramp(8)}}), kSecondChunkSize,
                 0xFFFFFFF0)},
        {"odd chunk without its padding",
         RiffWave({{"LIST", Ramp(3)}, {"fmt ", kMonoFormat}, {"data", Ramp(8)}}, false)},
    };
    // Each case must be refused.
    for (const auto& c : cases) EXPECT_FALSE(ReadPcmWave(c.image)) << c.name;
}

TEST(ReadPcmWave, EveryImageCutBeforeItsLastSampleIsRefused) {
    const Bytes good = RiffWave({{"LIST", Ramp(3)}, {"fmt ", kMonoFormat}, {"data", Ramp(8)}});
    ASSERT_TRUE(ReadPcmWave(good));
    // Every length from 0 to one short of the whole is tried, so each header, the pad byte after
    // the odd LIST chunk and each data byte is cut in turn.
    for (std::size_t length = 0; length < good.size(); ++length) {
        // A copy of just this length, so that a read past it is a read past the buffer.
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(ReadPcmWave(cut)) << length << " bytes";
    }
}

}  // namespace
