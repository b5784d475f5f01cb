// GIF image data is bounded by what its LZW codes can really give: a picture is allocated only
// once its data has produced every pixel, and data that stops early is refused.
#include "content/pictures/gif_reader.h"

#include <gtest/gtest.h>

#include "engine/alloc_or_warn.h"
#include "tests/fixtures/picture_builder.h"
#include "tests/support/recording_message_sink.h"

namespace {

using fixtures::Bytes;

constexpr unsigned kClear = 4;  // minimum code size 2: colours 0 to 3, then clear and end
constexpr unsigned kEnd = 5;

class CodeWriter {
  public:
    void Put(unsigned code, unsigned width) {
        bits_ |= std::uint64_t{code} << count_;
        count_ += width;
        while (count_ >= 8) {
            bytes_.push_back(static_cast<std::uint8_t>(bits_));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    Bytes Finish() {
        if (count_ > 0) bytes_.push_back(static_cast<std::uint8_t>(bits_));
        return bytes_;
    }

  private:
    Bytes bytes_;
    std::uint64_t bits_ = 0;
    unsigned count_ = 0;
};

// Pixels of colour 0 at the highest ratio LZW allows: each code names the longest string the
// table holds (one pixel longer than the last), and once the table is full its last entry
// again, `fullTableRepeats` times. The codes widen as the decoder's table grows.
struct LongestRun {
    Bytes codes;
    std::uint64_t pixels = 0;
};
LongestRun LongestRunCodes(std::size_t fullTableRepeats) {
    CodeWriter writer;
    unsigned width = 3;
    writer.Put(kClear, width);
    writer.Put(0, width);
    LongestRun run{{}, 1};
    for (unsigned code = kClear + 2; code < 4096; ++code) {
        writer.Put(code, width);
        run.pixels += code - kClear;
        if (code + 1 == (1u << width) && width < 12) ++width;
    }
    for (std::size_t i = 0; i < fullTableRepeats; ++i) {
        writer.Put(4095, 12);
        run.pixels += 4095 - kClear;
    }
    writer.Put(kEnd, 12);
    run.codes = writer.Finish();
    return run;
}

void AppendU16(Bytes& out, std::uint16_t v) {
    out.insert(out.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
}

// A GIF of one picture with two colours (black, white) whose image data is `codes`.
Bytes GifAround(std::uint16_t width, std::uint16_t height, const Bytes& codes) {
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    AppendU16(out, width);
    AppendU16(out, height);
    fixtures::AppendBytes(out, {0x80, 0, 0, 0, 0, 0, 255, 255, 255, 0x2C, 0, 0, 0, 0});
    AppendU16(out, width);
    AppendU16(out, height);
    fixtures::AppendBytes(out, {0, 2});
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const std::size_t size = std::min<std::size_t>(255, codes.size() - at);
        out.push_back(static_cast<std::uint8_t>(size));
        out.insert(out.end(), codes.begin() + static_cast<std::ptrdiff_t>(at),
                   codes.begin() + static_cast<std::ptrdiff_t>(at + size));
    }
    fixtures::AppendBytes(out, {0, 0x3B});
    return out;
}

TEST(DecodeGif, DataAtLzwsHighestRatioDecodes) {
    const LongestRun run = LongestRunCodes(2);
    const std::uint16_t width = 4091;
    const auto height = static_cast<std::uint16_t>(run.pixels / width);
    const std::optional<content::BgraPicture> picture =
        content::DecodeGif(GifAround(width, height, run.codes)).picture;
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->pixels.size(), std::size_t{width} * height * 4);
    for (std::size_t at = 0; at < picture->pixels.size(); at += 4)
        ASSERT_EQ(picture->pixels[at] | picture->pixels[at + 1] | picture->pixels[at + 2], 0) << at;
    // Far beyond the 1,000 or so pixels per byte of plain pictures, below the bound of 2,731.
    EXPECT_GT(run.pixels / run.codes.size(), 1400u);
}

TEST(DecodeGif, ImageDataThatStopsEarlyIsRefused) {
    const Bytes palette = {10, 20, 30, 40, 50, 60, 70, 80, 90, 1, 2, 3};
    const Bytes indices(40 * 30, 1);
    Bytes cutInSubBlock = fixtures::BuildGif({40, 30, palette, -1, false, indices});
    cutInSubBlock.resize(cutInSubBlock.size() - 40);  // the data ends inside its last sub-block
    const Bytes longestRun = LongestRunCodes(0).codes;
    const Bytes sevenBytesOfCodes(longestRun.begin(), longestRun.begin() + 7);
    const Bytes thirteenBytesOfCodes(longestRun.begin(), longestRun.begin() + 13);
    CodeWriter invalid;
    for (const unsigned code : {kClear, 0u, 7u, kEnd}) invalid.Put(code, 3);  // 7 is beyond the table
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"end code one pixel early", fixtures::BuildGif({40, 30, palette, -1, false, Bytes(40 * 30 - 1, 1)})},
        {"end code a row early, interlaced",
         fixtures::BuildGif({40, 30, palette, -1, true, Bytes(40 * 29, 1)})},
        {"sub-blocks cut short", cutInSubBlock},
        {"codes run out without an end code", GifAround(40, 30, sevenBytesOfCodes)},
        {"invalid code", GifAround(2, 1, invalid.Finish())},
        {"13 data bytes for 522 x 266", GifAround(522, 266, thirteenBytesOfCodes)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(content::DecodeGif(c.file).picture);
    }
    // The complete picture of the same bytes decodes.
    EXPECT_TRUE(content::DecodeGif(fixtures::BuildGif({40, 30, palette, -1, false, indices})).picture);
}

// 8 million pixels of data and 16 KB of padding behind the end code may claim 8192 x 8192:
// nothing of the claimed size is allocated, so no allocation fails and no box is shown.
TEST(DecodeGif, ClaimedSizeIsNotAllocatedBeforeTheDataGivesIt) {
    LongestRun run = LongestRunCodes(0);
    run.codes.resize(24 * 1024);
    testsupport::RecordingMessageSink sink;
    engine::SetAllocationLimitForTests(std::uint64_t{64} << 20);
    const content::PictureLoad load = content::DecodeGif(GifAround(8192, 8192, run.codes));
    engine::SetAllocationLimitForTests(std::nullopt);
    EXPECT_FALSE(load.picture);
    EXPECT_FALSE(load.failure);
    EXPECT_TRUE(sink.shown.empty());
}

}  // namespace
