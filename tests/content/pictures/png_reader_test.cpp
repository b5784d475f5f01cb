// PNG files written by libpng's own writer, interlaced and not, in every colour type and bit
// depth, come out pixel for pixel as their source samples say: 16-bit samples rounded to
// v * 255 / 65535, low bit depths widened to 0..255, tRNS as alpha.
#include "content/pictures/png_reader.h"

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <string>

#include "tests/fixtures/picture_builder.h"

namespace {

using fixtures::Bytes;

struct PngSource {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    int bitDepth = 8;
    int colourType = PNG_COLOR_TYPE_RGB;
    bool interlaced = false;
    std::vector<std::uint16_t> samples;  // every channel of every pixel, rows top first
    std::vector<png_color> palette;
    Bytes paletteAlpha;                       // tRNS of a palette picture
    std::optional<png_color_16> transparent;  // tRNS of a grey or RGB picture
};

int ChannelsOf(int colourType) {
    switch (colourType) {
        case PNG_COLOR_TYPE_RGB:
            return 3;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return 4;
        default:
            return 1;
    }
}

// The stored rows of the source, samples packed big-endian at its bit depth.
std::vector<Bytes> PackedRows(const PngSource& source) {
    // perRow counts samples, not bytes: 13 RGB pixels give 39 samples, which are 78 bytes at 16
    // bits.
    const std::size_t perRow = std::size_t{source.width} * ChannelsOf(source.colourType);
    std::vector<Bytes> rows;
    for (std::uint32_t y = 0; y < source.height; ++y) {
        // Bits are rounded up to whole bytes, and the row starts zeroed so that the low-depth
        // branch can OR samples in. For example, 11 grey pixels at 1 bit make 11 bits, and (11 +
        // 7) / 8 = 2 bytes.
        Bytes row((perRow * source.bitDepth + 7) / 8);
        for (std::size_t i = 0; i < perRow; ++i) {
            const std::uint16_t v = source.samples[y * perRow + i];
            if (source.bitDepth == 16) {
                // At 16 bits each sample takes two bytes, high byte first, as PNG stores them.
                row[2 * i] = static_cast<std::uint8_t>(v >> 8);
                row[2 * i + 1] = static_cast<std::uint8_t>(v);
            } else {
                // Below 8 bits, samples are packed from the most significant bit down. For depth 2
                // and i = 5, bit is 10, so the sample goes in byte 1 shifted left by 8 - 2 - 2 =
                // 4. At depth 8 the shift is 0 and sample i fills byte i.
                const std::size_t bit = i * source.bitDepth;
                row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - source.bitDepth - bit % 8));
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// This is libpng's write callback: each block of encoded output is appended to the Bytes that
// WritePng registered as the io pointer.
void AppendToBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Writes with no object of a destructor alive, so libpng's error jump skips nothing.
bool WritePng(png_structp png, png_infop info, const PngSource& source, png_bytepp rows, Bytes* out) {
    // setjmp returns nonzero when libpng jumps back after an error; the write then reports failure
    // instead of going on.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, AppendToBytes, nullptr);
    png_set_IHDR(png, info, source.width, source.height, source.bitDepth, source.colourType,
                 source.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // A palette and its tRNS alphas are only set when the case gives them, so non-palette cases
    // write no PLTE.
    if (!source.palette.empty())
        png_set_PLTE(png, info, source.palette.data(), static_cast<int>(source.palette.size()));
    if (!source.paletteAlpha.empty())
        png_set_tRNS(png, info, source.paletteAlpha.data(), static_cast<int>(source.paletteAlpha.size()),
                     nullptr);
    // A grey or RGB tRNS key is passed as a png_color_16 with no alpha table, which makes one
    // exact sample value transparent.
    if (source.transparent) png_set_tRNS(png, info, nullptr, 0, &*source.transparent);
    // The info chunks must go out before the image rows, and png_write_end closes the file after
    // them.
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

// The pointers in rows point into packed, so packed must stay alive until WritePng returns. The
// structs are destroyed whether or not the write succeeded, and a failed write is reported by
// EXPECT_TRUE rather than stopping the test.
Bytes WrittenByLibpng(const PngSource& source) {
    std::vector<Bytes> packed = PackedRows(source);
    std::vector<png_bytep> rows;
    for (Bytes& row : packed) rows.push_back(row.data());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Bytes out;
    const bool written = WritePng(png, info, source, rows.data(), &out);
    png_destroy_write_struct(&png, &info);
    EXPECT_TRUE(written);
    return out;
}

// This rounds to the nearest 0..255 value instead of truncating. At 16 bits, 0xFF00 gives (65280 *
// 255 + 32767) / 65535 = 254. At 2 bits, 1 gives (255 + 1) / 3 = 85. At 8 bits every v maps to
// itself, and at 1 bit the result is 0 or 255.
std::uint8_t To8Bits(std::uint16_t v, int bitDepth) {
    const std::uint32_t maximum = (1u << bitDepth) - 1;
    return static_cast<std::uint8_t>((std::uint32_t{v} * 255 + maximum / 2) / maximum);
}

// B, G, R, A of every pixel, worked out from the source alone.
Bytes ExpectedBgra(const PngSource& source) {
    const int channels = ChannelsOf(source.colourType);
    Bytes out;
    for (std::size_t p = 0; p < std::size_t{source.width} * source.height; ++p) {
        const std::uint16_t* s = source.samples.data() + p * channels;
        // Alpha starts at 255, so types with no alpha channel and no tRNS come out opaque.
        std::uint8_t r, g, b, a = 255;
        if (source.colourType == PNG_COLOR_TYPE_PALETTE) {
            const png_color& colour = source.palette[s[0]];
            r = colour.red;
            g = colour.green;
            b = colour.blue;
            // Indices past the end of paletteAlpha keep alpha 255, as PNG treats a short tRNS
            // table.
            if (s[0] < source.paletteAlpha.size()) a = source.paletteAlpha[s[0]];
        } else {
            const bool grey = channels <= 2;
            r = To8Bits(s[0], source.bitDepth);
            g = grey ? r : To8Bits(s[1], source.bitDepth);
            b = grey ? r : To8Bits(s[2], source.bitDepth);
            // The alpha sample is always the last channel: index 1 for grey and alpha, index 3 for
            // RGBA.
            if (channels == 2 || channels == 4) a = To8Bits(s[channels - 1], source.bitDepth);
            const png_color_16* t = source.transparent ? &*source.transparent : nullptr;
            // The tRNS key is compared with the raw samples at the source depth, before any
            // scaling, and a match sets alpha to 0.
            if (t && (grey ? s[0] == t->gray : s[0] == t->red && s[1] == t->green && s[2] == t->blue)) a = 0;
        }
        out.insert(out.end(), {b, g, r, a});
    }
    return out;
}

std::vector<std::uint16_t> Noise(std::size_t count, int bitDepth, std::uint32_t seed) {
    std::vector<std::uint16_t> samples(count);
    for (std::uint16_t& sample : samples) {
        // This is a linear congruential step in 32-bit unsigned arithmetic, which wraps modulo
        // 2^32.
        seed = seed * 1664525u + 1013904223u;
        // The generator's state bits from bit 8 upward are masked to the bit depth, so every
        // sample fits: at depth 4, values run 0..15.
        sample = static_cast<std::uint16_t>((seed >> 8) & ((1u << bitDepth) - 1));
    }
    return samples;
}

PngSource Source(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType, bool interlaced) {
    // The seed width * 31 + height gives each size its own samples; for 13 x 11 the seed is 414.
    PngSource source{width, height, bitDepth, colourType, interlaced, {}, {}, {}, {}};
    source.samples =
        Noise(std::size_t{width} * height * ChannelsOf(colourType), bitDepth, width * 31 + height);
    return source;
}

TEST(DecodePng, FilesOfLibpngsWriterMatchTheirSourcePixelForPixel) {
    // 13 x 11 leaves some Adam7 passes with partial blocks at the right and bottom edges.
    std::vector<std::pair<std::string, PngSource>> cases;
    for (const bool interlaced : {true, false}) {
        const std::string form = interlaced ? " interlaced" : "";
        cases.emplace_back("16-bit RGB" + form, Source(13, 11, 16, PNG_COLOR_TYPE_RGB, interlaced));
        cases.emplace_back("16-bit RGBA" + form, Source(13, 11, 16, PNG_COLOR_TYPE_RGB_ALPHA, interlaced));
        cases.emplace_back("8-bit RGB" + form, Source(13, 11, 8, PNG_COLOR_TYPE_RGB, interlaced));
        cases.emplace_back("8-bit RGBA" + form, Source(13, 11, 8, PNG_COLOR_TYPE_RGB_ALPHA, interlaced));
    }
    cases.emplace_back("16-bit grey and alpha interlaced",
                       Source(9, 17, 16, PNG_COLOR_TYPE_GRAY_ALPHA, true));
    cases.emplace_back("8-bit grey interlaced", Source(9, 17, 8, PNG_COLOR_TYPE_GRAY, true));
    // Eleven pixels at 1, 2 or 4 bits end each row partway through a byte; at 4 bits that is 44
    // bits, stored in 6 bytes.
    for (const int depth : {1, 2, 4})
        cases.emplace_back(std::to_string(depth) + "-bit grey interlaced",
                           Source(11, 7, depth, PNG_COLOR_TYPE_GRAY, true));
    PngSource palette = Source(10, 9, 4, PNG_COLOR_TYPE_PALETTE, true);
    // Sixteen entries cover every index that Noise can produce at depth 4.
    for (std::uint8_t i = 0; i < 16; ++i)
        palette.palette.push_back(
            {static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i), static_cast<png_byte>(i * 3)});
    palette.paletteAlpha = {0, 40, 128, 200, 255, 7};  // entries beyond it are opaque
    cases.emplace_back("4-bit palette with tRNS interlaced", palette);
    PngSource greyKey = Source(8, 8, 16, PNG_COLOR_TYPE_GRAY, true);
    // Samples 5 and 40 are forced to the key, so at least two pixels become transparent; any other
    // noise sample equal to 0x1234 is expected transparent as well.
    greyKey.samples[5] = greyKey.samples[40] = 0x1234;
    greyKey.transparent = png_color_16{0, 0, 0, 0, 0x1234};
    cases.emplace_back("16-bit grey with a tRNS value interlaced", greyKey);
    PngSource rgbKey = Source(5, 4, 8, PNG_COLOR_TYPE_RGB, false);
    // Pixel 1, which holds samples 3 to 5, is set to the key colour 1, 2, 3.
    rgbKey.samples[3] = 1, rgbKey.samples[4] = 2, rgbKey.samples[5] = 3;
    rgbKey.transparent = png_color_16{0, 1, 2, 3, 0};
    cases.emplace_back("8-bit RGB with a tRNS colour", rgbKey);

    // Each case goes through libpng's writer and DecodePng, and the result is compared with
    // ExpectedBgra, which is worked out from the same source alone.
    for (const auto& [name, source] : cases) {
        SCOPED_TRACE(name);
        const std::optional<content::BgraPicture> picture =
            content::DecodePng(WrittenByLibpng(source)).picture;
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, source.width);
        EXPECT_EQ(picture->height, source.height);
        EXPECT_EQ(picture->pixels, ExpectedBgra(source));
    }
}

TEST(DecodePng, EverySixteenBitValueIsRoundedNotCut) {
    // 256 x 256 makes exactly 65536 pixels, so pixel v holds the 16-bit value v.
    PngSource source{256, 256, 16, PNG_COLOR_TYPE_GRAY, true, {}, {}, {}, {}};
    for (std::uint32_t v = 0; v < 65536; ++v) source.samples.push_back(static_cast<std::uint16_t>(v));
    const std::optional<content::BgraPicture> picture = content::DecodePng(WrittenByLibpng(source)).picture;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixels, ExpectedBgra(source));
    // Pixel 0xFF00 begins at byte 4 * 0xFF00 with its blue byte, and its rounded value is 254.
    EXPECT_EQ(picture->pixels[4 * 0xFF00], 0xFE);  // cutting to the high byte would give 0xFF
}

TEST(DecodePng, DamagedFilesGiveNoPicture) {
    const Bytes whole = WrittenByLibpng(Source(13, 11, 16, PNG_COLOR_TYPE_RGB_ALPHA, true));
    Bytes badCrc = whole;
    // XOR with 0x55 changes bits inside a chunk, so its stored CRC no longer matches.
    badCrc[50] ^= 0x55;  // inside the first IDAT
    struct Case {
        const char* name;
        Bytes file;
    };
    // The 8-byte signature and the 25-byte IHDR chunk end at byte 33, so 40 bytes stop early in
    // the next chunk.
    const Case cases[] = {
        {"cut inside its image data",
         Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2))},
        {"cut after its header", Bytes(whole.begin(), whole.begin() + 40)},
        {"image data damaged", badCrc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(content::DecodePng(c.file).picture);
    }
}

}  // namespace
