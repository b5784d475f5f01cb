// Every format the export writes, read back through our own readers and through another:
// the format's library on a road of its own, and ImageMagick where it is installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "content/pictures/picture_files.h"
#include "platform/path_text.h"
#include "tests/fixtures/library_pictures.h"
#include "tests/fixtures/picture_builder.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"

namespace {

using fixtures::Bytes;
using fixtures::DecodedBgra;

// Seven pixels of 3 bytes make a 21-byte row, which a 24-bit BMP must pad to 24.
constexpr std::uint32_t kLosslessWidth = 7;  // rows of odd length catch a stride or padding fault
constexpr std::uint32_t kLosslessHeight = 5;
// A 32 x 32 ramp gives the lossy writers whole blocks to work on.
constexpr std::uint32_t kLossySide = 32;

using IndependentDecode = std::function<std::optional<DecodedBgra>(const Bytes&)>;

// lossy switches ExpectMatches to a tolerance. keepsAlpha false means the reader must give alpha
// 255.
struct WriterCase {
    const char* extension;
    bool lossy;
    bool keepsAlpha;
    IndependentDecode decode;  // the format library's own road; empty where only ImageMagick reads it
};

// Upper-case and alternative extensions appear as cases of their own, so each name reaches its
// writer. BMP and TGA have no library road and are checked only by our reader and ImageMagick.
const WriterCase kWriterCases[] = {
    {"png", false, true, fixtures::DecodePngWithLibpng},
    {"PNG", false, true, fixtures::DecodePngWithLibpng},
    {"bmp", false, true, {}},
    {"jpg", true, false, [](const Bytes& file) { return fixtures::DecodeJpegWithLibjpeg(file, false); }},
    {"jpeg", true, false, [](const Bytes& file) { return fixtures::DecodeJpegWithLibjpeg(file, false); }},
    {"tif", false, true, fixtures::DecodeTiffWithLibtiff},
    {"TIFF", false, true, fixtures::DecodeTiffWithLibtiff},
    {"webp", true, true, fixtures::DecodeWebpWithLibwebp},
    {"tga", false, true, {}},
    {"targa", false, true, {}},
};

struct Source {
    std::uint32_t width;
    std::uint32_t height;
    Bytes pixels;
};

// Gentle ramps in every channel and in alpha, which a lossy writer keeps close.
Bytes Ramps(std::uint32_t side) {
    // At side 32 the largest values are 186, 186, 226 and 206, so no channel wraps past 255.
    Bytes pixels;
    for (std::uint32_t y = 0; y < side; ++y)
        for (std::uint32_t x = 0; x < side; ++x)
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(y * 6),
                                         static_cast<std::uint8_t>(40 + (x + y) * 3),
                                         static_cast<std::uint8_t>(20 + (x + 2 * y) * 2)});
    return pixels;
}

// Distinct pixels for the lossless writers; ramps for the lossy writers, whose error on noise
// would hide a real fault.
Source SourceFor(const WriterCase& c) {
    // Lossy formats get the 32 x 32 ramp; lossless ones get the 7 x 5 pattern.
    if (c.lossy) return {kLossySide, kLossySide, Ramps(kLossySide)};
    return {kLosslessWidth, kLosslessHeight, fixtures::PatternBgra(kLosslessWidth, kLosslessHeight, 3)};
}

// What a reader gave against the source: exact for a lossless format; for a lossy one each
// colour within a tolerance, and the alpha exact where it is kept.
void ExpectMatches(const WriterCase& c, const Source& source, const DecodedBgra& read, const char* reader) {
    SCOPED_TRACE(reader);
    ASSERT_EQ(read.width, source.width);
    ASSERT_EQ(read.height, source.height);
    ASSERT_EQ(read.pixels.size(), source.pixels.size());
    // Lossless formats must give back every byte, alpha included.
    if (!c.lossy) {
        EXPECT_EQ(read.pixels, source.pixels);
        return;
    }
    int largest = 0;
    double sum = 0;
    std::size_t counted = 0;
    for (std::size_t at = 0; at < source.pixels.size(); at += 4) {
        const std::uint8_t alpha = source.pixels[at + 3];
        // Alpha is held exact even for a lossy format that keeps it. Only colour gets the
        // tolerance.
        EXPECT_EQ(read.pixels[at + 3], c.keepsAlpha ? alpha : 255) << "pixel " << at / 4;
        for (std::size_t channel = 0; channel < 3; ++channel) {
            const int difference = std::abs(int{read.pixels[at + channel]} - int{source.pixels[at + channel]});
            largest = std::max(largest, difference);
            sum += difference;
            ++counted;
        }
    }
    // No colour sample may be off by more than 20, and the mean error over all colour samples must
    // stay at or below 3.
    EXPECT_LE(largest, 20);
    EXPECT_LE(sum / static_cast<double>(counted), 3.0);
}

Bytes Encoded(const WriterCase& c, const Source& source) {
    content::EncodedPicture encoded = content::EncodeBgraImage(source.pixels, source.width, source.height, c.extension);
    // A writer must neither refuse these extensions nor report a failure for this small picture.
    EXPECT_TRUE(encoded.refusedFormat.empty());
    EXPECT_TRUE(encoded.failures.empty());
    // A missing file becomes empty bytes, which the callers' ASSERT_FALSE stops on.
    return encoded.result.value_or(Bytes{});
}

// Our reader must match the source every time. The library road runs only where the case has a
// decoder.
TEST(PictureWriters, EachFormatReadsBackThroughOurReaderAndItsLibrary) {
    for (const WriterCase& c : kWriterCases) {
        SCOPED_TRACE(c.extension);
        const Source source = SourceFor(c);
        const Bytes file = Encoded(c, source);
        ASSERT_FALSE(file.empty());
        const content::PictureLoad ours = content::DecodePictureFile(file);
        ASSERT_TRUE(ours.picture);
        ExpectMatches(c, source, {ours.picture->width, ours.picture->height, ours.picture->pixels}, "ours");
        if (!c.decode) continue;
        const std::optional<DecodedBgra> theirs = c.decode(file);
        ASSERT_TRUE(theirs) << "the library cannot read the file";
        ExpectMatches(c, source, *theirs, "the library");
    }
}

// ImageMagick's converter by full path: "convert" itself may be a stand-in of another program.
std::optional<std::filesystem::path> FindImageMagick() {
    // Without PATH there is nowhere to look, and the test is skipped.
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    // Each name is looked for in every folder before the next name is tried, so magick wins over
    // the older converters wherever both exist.
    for (const char* name : {"magick", "convert-im6.q16", "convert-im6"}) {
        std::string folders = path;
        // start <= size lets the last folder, which has no ':' after it, be tried. When find gives
        // npos, min turns it into the string's end.
        for (std::size_t start = 0; start <= folders.size();) {
            const std::size_t end = std::min(folders.find(':', start), folders.size());
            const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / name;
            std::error_code error;
            // An empty entry from "::" or a leading ':' is skipped. The error_code form of
            // is_regular_file keeps an unreadable folder from throwing.
            if (end > start && std::filesystem::is_regular_file(candidate, error)) return candidate;
            start = end + 1;
        }
    }
    return std::nullopt;
}

TEST(PictureWriters, EachFormatReadsBackThroughImageMagick) {
    const std::optional<std::filesystem::path> magick = FindImageMagick();
    // Skipped, not failed, when neither converter is found.
    if (!magick) GTEST_SKIP() << "ImageMagick (magick or convert-im6) is not installed";
    testsupport::ScratchFolder folder;
    for (const WriterCase& c : kWriterCases) {
        SCOPED_TRACE(c.extension);
        const Source source = SourceFor(c);
        const Bytes file = Encoded(c, source);
        ASSERT_FALSE(file.empty());
        const auto picture = folder / (std::string("picture.") + c.extension);
        const auto rgba = folder / "picture.rgba";
        testsupport::WriteFileBytes(picture, file);
        // The old RGBA output is removed first, so a converter that writes nothing cannot pass on
        // the previous case's samples.
        std::filesystem::remove(rgba);
        // ImageMagick knows TGA files by their extension "tga" only.
        const std::string input = (std::string(c.extension) == "targa" ? "tga:" : "") + platform::Utf8FromPath(picture);
        // -depth 8 with the rgba: prefix makes ImageMagick write raw 8-bit R, G, B, A samples with
        // no header. Those samples are reordered to BGRA for the comparison.
        testsupport::ChildProcess convert(*magick, {input, "-depth", "8", "rgba:" + platform::Utf8FromPath(rgba)});
        ASSERT_EQ(convert.Wait(), 0);
        const Bytes samples = testsupport::ReadFileBytes(rgba);
        ExpectMatches(c, source, {source.width, source.height, fixtures::RgbaOfBgra(samples)}, "ImageMagick");
    }
}

// The refused name is the extension in upper case, kept exactly otherwise: "png." gives "PNG." and
// is not read as PNG. Such a refusal carries no failures.
TEST(PictureWriters, AnExtensionNoWriterWritesIsRefusedByName) {
    const Bytes pixels = fixtures::PatternBgra(4, 4, 5);
    const std::pair<const char*, const char*> cases[] = {
        {"xyz", "XYZ"}, {"psd", "PSD"}, {"Gif", "GIF"}, {"ico", "ICO"}, {"png.", "PNG."}, {"", ""},
    };
    for (const auto& [extension, name] : cases) {
        SCOPED_TRACE(extension);
        const content::EncodedPicture encoded = content::EncodeBgraImage(pixels, 4, 4, extension);
        EXPECT_FALSE(encoded.result);
        EXPECT_EQ(encoded.refusedFormat, name);
        EXPECT_TRUE(encoded.failures.empty());
    }
}

// The forms kept from the former encoder, which readers and users have met in these files.
TEST(PictureWriters, FilesHaveTheFormsTheExportAlwaysWrote) {
    const Bytes translucent = fixtures::PatternBgra(4, 2, 6);
    Bytes opaque = translucent;
    for (std::size_t at = 3; at < opaque.size(); at += 4) opaque[at] = 255;
    const auto encode = [](const Bytes& pixels, const char* extension) {
        return content::EncodeBgraImage(pixels, 4, 2, extension).result.value_or(Bytes{});
    };
    // Translucent pixels need an RGBA PNG; fully opaque ones get RGB.
    const Bytes rgbaPng = encode(translucent, "png"), rgbPng = encode(opaque, "png");
    ASSERT_GT(rgbaPng.size(), 26u);
    ASSERT_GT(rgbPng.size(), 26u);
    // After the 8-byte signature and the IHDR length and type come 8 bytes of width and height,
    // which puts the bit depth at byte 24 and the colour type at 25.
    EXPECT_EQ(rgbaPng[24], 8);  // bit depth
    EXPECT_EQ(rgbaPng[25], 6);  // RGBA
    EXPECT_EQ(rgbPng[25], 2);   // RGB: an opaque picture needs no alpha

    const Bytes bmp = encode(translucent, "bmp");
    ASSERT_GE(bmp.size(), 54u + 32);
    // Byte 22 is the low byte of the height and byte 28 the bits per pixel. With a 54-byte header,
    // the first 16 pixel bytes are one 4-pixel row: bytes 16 to 31 of the source, its bottom row.
    EXPECT_EQ(bmp[22], 2) << "a positive height: rows bottom first";
    EXPECT_EQ(bmp[28], 32);
    EXPECT_EQ(Bytes(bmp.begin() + 54, bmp.begin() + 70), Bytes(translucent.begin() + 16, translucent.end()))
        << "the bottom row first";

    // "jpe" writes a JPEG, checked by its start-of-image marker 0xFF 0xD8. "TARGA" gives exactly
    // the same bytes as "tga".
    const Bytes jpeg = encode(translucent, "jpe");
    ASSERT_GE(jpeg.size(), 2u);
    EXPECT_EQ(Bytes(jpeg.begin(), jpeg.begin() + 2), (Bytes{0xFF, 0xD8}));
    const Bytes targa = encode(translucent, "TARGA");
    EXPECT_EQ(targa, encode(translucent, "tga"));
}

TEST(PictureWriters, SizesAFormatCannotHoldGiveNoFile) {
    const Bytes pixels = fixtures::PatternBgra(4, 4, 5);
    // Each width is one past what the format holds: 16383 for WebP, 65500 for libjpeg and 65535
    // for TGA's 16-bit field. These sizes are refused without a refusal name, because the format
    // itself is known.
    const std::pair<const char*, std::uint32_t> tooWide[] = {{"webp", 16384}, {"jpg", 65501}, {"tga", 65536}};
    for (const auto& [extension, width] : tooWide) {
        SCOPED_TRACE(extension);
        const Bytes row(std::size_t{width} * 4, 200);
        const content::EncodedPicture encoded = content::EncodeBgraImage(row, width, 1, extension);
        EXPECT_FALSE(encoded.result);
        EXPECT_TRUE(encoded.refusedFormat.empty());
    }
    // For every writable format, too few pixels, a zero width and a zero height each give no file.
    for (const char* extension : {"png", "bmp", "jpg", "tif", "webp", "tga"}) {
        SCOPED_TRACE(extension);
        EXPECT_FALSE(content::EncodeBgraImage(pixels, 4, 5, extension).result) << "fewer pixels than the size";
        EXPECT_FALSE(content::EncodeBgraImage(pixels, 0, 4, extension).result);
        EXPECT_FALSE(content::EncodeBgraImage(pixels, 4, 0, extension).result);
    }
}

}  // namespace
