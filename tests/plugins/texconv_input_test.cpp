/*
 * Tests the converter's input side: ParseCommandLine and OutputPathFor over accepted and refused
 * argument lists, and ReadBmp over many kinds of file. The BMP cases cover 24- and 32-bit pixels,
 * padded or back-to-back rows, and both row orders; further cases cover files written by the
 * content BMP writer and damaged or impossible headers. ExpectedRgba works out the expected pixels
 * separately from the stored bytes, so a reader that flips rows or swaps channels fails. Every
 * refusal must also leave a non-empty error text.
 */
#include <gtest/gtest.h>

#include "content/pictures/bmp_writer.h"
#include "plugins/texconv/bmp_reader.h"
#include "plugins/texconv/command_line.h"
#include "tests/fixtures/picture_builder.h"
#include "tests/support/scratch_folder.h"

namespace {

using fixtures::Bytes;

// The format is only checked when valid is true; refused cases leave it value-initialised.
struct ParseCase {
    std::vector<std::string> arguments;
    bool valid;
    texconv::BlockFormat format;
};

TEST(TexconvCommandLine, AcceptsTheConverterCallAndRefusesAnythingElse) {
    using texconv::BlockFormat;
    // Argument order is free, but the format is case-sensitive, only DXT1 and DXT5 are taken, and
    // -f, one input and -o with a value are all required; a second input, an unknown flag or an
    // empty list is refused.
    const ParseCase cases[] = {
        {{"-f", "DXT1", "/p/NERIL_temp.bmp", "-o", "/p"}, true, BlockFormat::Dxt1},
        {{"-f", "DXT5", "/p/NERIL_temp.bmp", "-o", "/p"}, true, BlockFormat::Dxt5},
        {{"/p/NERIL_temp.bmp", "-o", "/p", "-f", "DXT5"}, true, BlockFormat::Dxt5},
        {{"-f", "DXT3", "/p/a.bmp", "-o", "/p"}, false, {}},
        {{"-f", "dxt1", "/p/a.bmp", "-o", "/p"}, false, {}},
        {{"-f", "DXT1", "/p/a.bmp"}, false, {}},
        {{"-f", "DXT1", "-o", "/p"}, false, {}},
        {{"/p/a.bmp", "-o", "/p"}, false, {}},
        {{"-f", "DXT1", "/p/a.bmp", "/p/b.bmp", "-o", "/p"}, false, {}},
        {{"-f", "DXT1", "/p/a.bmp", "-o"}, false, {}},
        {{"-y", "-f", "DXT1", "/p/a.bmp", "-o", "/p"}, false, {}},
        {{}, false, {}},
    };
    for (const ParseCase& c : cases) {
        std::string joined;
        for (const std::string& word : c.arguments) joined += word + " ";
        SCOPED_TRACE(joined);
        std::string error;
        const auto request = texconv::ParseCommandLine(c.arguments, error);
        ASSERT_EQ(request.has_value(), c.valid);
        if (!request) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(request->format, c.format);
        // Each accepted case names /p/NERIL_temp.bmp with -o /p, so one expected path covers them:
        // the same name with .dds, in that folder.
        EXPECT_EQ(texconv::OutputPathFor(*request), std::filesystem::path("/p/NERIL_temp.dds"));
    }
}

// `width` x `height` pixels of 3 bytes each, the R, G, B the reader should give for them.
Bytes ExpectedRgba(const Bytes& stored, std::size_t bytesPerPixel, bool reverseRows, int width, int height) {
    Bytes rgba;
    for (int row = 0; row < height; ++row) {
        // A bottom-up file stores its last row first, so row 0 of the result comes from the last
        // stored row.
        const int storedRow = reverseRows ? height - 1 - row : row;
        for (int x = 0; x < width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(storedRow) * width + x) * bytesPerPixel;
            // Stored pixels are B, G, R and optionally A; the result is R, G, B, A, with 255 for
            // alpha when a pixel has only 3 bytes.
            rgba.insert(rgba.end(), {stored[at + 2], stored[at + 1], stored[at],
                                     bytesPerPixel == 4 ? stored[at + 3] : std::uint8_t{255}});
        }
    }
    return rgba;
}

struct BmpCase {
    int width;
    int height;
    int bits;
    bool topDown;
    // Whether BuildBmp pads each row to a multiple of 4 bytes, as against packing rows back to
    // back.
    bool padded;
};

TEST(TexconvBmpReader, ReadsPaddedAndBackToBackRowsInBothRowOrders) {
    const BmpCase cases[] = {
        {2, 2, 24, true, false}, {1, 2, 24, true, false}, {3, 3, 24, true, false}, {5, 2, 24, true, false},
        {1, 1, 24, true, false}, {2, 4, 24, true, false}, {7, 5, 24, false, true}, {2, 2, 24, false, true},
        {3, 3, 24, true, true},  {4, 4, 24, false, true}, {4, 2, 32, true, false}, {3, 3, 32, false, true},
    };
    for (const BmpCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + std::to_string(c.bits) +
                     (c.topDown ? " top-down" : " bottom-up") + (c.padded ? " padded" : " back to back"));
        // The pixel bytes are tightly packed, width * height * bits / 8 of them, with the width as
        // the pattern's seed.
        const Bytes stored =
            fixtures::PatternBytes(static_cast<std::size_t>(c.width * c.height * c.bits / 8), c.width);
        // A negative height marks a top-down BMP, as the format defines.
        const Bytes file = fixtures::BuildBmp({c.width, c.topDown ? -c.height : c.height,
                                               static_cast<std::uint16_t>(c.bits), c.padded, stored});
        std::string error;
        const auto image = texconv::ReadBmp(file, error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        EXPECT_EQ(image->rgba, ExpectedRgba(stored, c.bits / 8, !c.topDown, c.width, c.height));
    }
}

TEST(TexconvBmpReader, ReadsWhatTheContentBmpWriterWrites) {
    for (const auto& [width, height] : {std::pair{2u, 2u}, {1u, 4u}, {6u, 3u}, {16u, 8u}}) {
        const Bytes bgra = fixtures::PatternBgra(width, height, width * height);
        // The 24-bit expectation comes from the writer's own BGRA-to-BGR conversion of the same
        // pixels.
        const Bytes bgr = content::BgraToBgr(bgra, width, height).result.value();
        for (const auto& [pixels, bits] : {std::pair{bgra, 32}, {bgr, 24}}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(bits));
            testsupport::ScratchFolder folder;
            // The writer is always given the BGRA pixels; bits chooses whether it stores 32 or 24
            // bits per pixel.
            ASSERT_TRUE(content::WriteBgraAsBmpFile(bgra, width, height, folder / "in.bmp", bits));
            std::string error;
            const auto image = texconv::ReadBmp(testsupport::ReadFileBytes(folder / "in.bmp"), error);
            ASSERT_TRUE(image) << error;
            // Rows come back in the order they were given, so whatever row order the writer uses
            // must be undone by the reader.
            EXPECT_EQ(image->rgba, ExpectedRgba(pixels, bits / 8, false, static_cast<int>(width),
                                                static_cast<int>(height)));
        }
    }
}

TEST(TexconvBmpReader, RefusesWhatItCannotReadWhole) {
    const Bytes stored = fixtures::PatternBytes(4 * 4 * 3, 1);
    const Bytes good = fixtures::BuildBmp({4, 4, 24, true, stored});
    Bytes compressed = good;
    // Offset 30 is the compression field of the information header; 1 marks a compressed encoding
    // the reader refuses.
    compressed[30] = 1;
    Bytes sixteenBits = good;
    // Offset 28 is bits per pixel.
    sixteenBits[28] = 16;
    Bytes longInfo = good;
    fixtures::SetU32(longInfo, 14, 0xFFFFFFF0);  // an information header far longer than the file
    Bytes farPixels = good;
    // Offset 10 is where the pixel data starts.
    fixtures::SetU32(farPixels, 10, 0xFFFFFFF0);
    Bytes lowestHeight = good;
    // Offset 22 is the height; 0x80000000 read as a signed 32-bit value is -2^31, whose negation
    // does not fit in 32 bits.
    fixtures::SetU32(lowestHeight, 22, 0x80000000);
    Bytes tallHeader = good;  // 32768 x 32768 declared in a 104-byte file
    fixtures::SetU32(tallHeader, 18, 32768);
    fixtures::SetU32(tallHeader, 22, 32768);
    const std::pair<const char*, Bytes> cases[] = {
        {"cut short", Bytes(good.begin(), good.end() - 4)},
        {"header only", Bytes(good.begin(), good.begin() + 54)},
        {"compressed", compressed},
        {"16 bits", sixteenBits},
        {"width 0", fixtures::BuildBmp({0, 4, 24, true, {}})},
        {"height 0", fixtures::BuildBmp({4, 0, 24, true, {}})},
        {"too wide", fixtures::BuildBmp({100000, 1, 24, true, Bytes(300000)})},
        {"information header beyond the file", longInfo},
        {"pixels beyond the file", farPixels},
        {"height -2^31", lowestHeight},
        {"32768 x 32768 in 104 bytes", tallHeader},
        {"not a BMP", Bytes(100, 'x')},
        {"empty", Bytes{}},
    };
    for (const auto& [name, file] : cases) {
        std::string error;
        // Each damaged file must be refused, never read in part.
        EXPECT_FALSE(texconv::ReadBmp(file, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

}  // namespace
