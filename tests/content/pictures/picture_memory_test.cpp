// Memory that runs out for a picture's pixels: every reader and writer gives the allocation
// failure of the size it asked for, shows nothing, and gives no picture or file.
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "content/pictures/bmp_writer.h"
#include "content/pictures/mem_stream.h"
#include "content/pictures/picture_files.h"
#include "content/pictures/tga_image.h"
#include "engine/alloc_or_warn.h"
#include "tests/fixtures/library_pictures.h"
#include "tests/fixtures/picture_builder.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"

namespace {

using fixtures::Bytes;

// 8 x 4 pixels at four bytes make 128 bytes, the pixel buffer every reader below must ask for.
constexpr std::uint32_t kWidth = 8;
constexpr std::uint32_t kHeight = 4;
constexpr std::uint64_t kPixelBytes = kWidth * kHeight * 4;

// The failures as the allocation box would show them, anything else by its text alone.
std::vector<std::string> TextsOf(std::span<const engine::Failure> failures) {
    // For allocation failures the detail is appended, so the comparison covers the size that the
    // failure names.
    std::vector<std::string> texts;
    for (const engine::Failure& failure : failures)
        texts.push_back(failure.box == engine::FailureBox::AllocationFailure
                            ? std::string(failure.text) + failure.detail
                            : std::string(failure.text));
    return texts;
}

// Requests above `limit` bytes fail while one lives.
struct AllocationLimit {
    // Tests built from one instance are not affected by another, because the destructor clears the
    // limit when the instance goes.
    explicit AllocationLimit(std::uint64_t limit) { engine::SetAllocationLimitForTests(limit); }
    ~AllocationLimit() { engine::SetAllocationLimitForTests(std::nullopt); }
};

// At 127 bytes each reader must fail with the text for exactly 128 bytes; at 128 it must succeed.
// Together these pin its largest request to the pixel buffer itself. The TIFF's 96 samples are 32
// RGB pixels, and the GIF's 32 indices are one per pixel.
TEST(PictureMemory, EveryReaderGivesTheFailureOfThePixelsItAskedFor) {
    const Bytes bgra = fixtures::PatternBgra(kWidth, kHeight, 3);
    const Bytes tga = fixtures::BuildTga({kWidth, kHeight, 32, 0x20, {}, bgra});
    fixtures::TiffSpec tiff;
    tiff.width = kWidth;
    tiff.height = kHeight;
    tiff.samples = Bytes(96, 7);
    struct Case {
        const char* name;
        Bytes file;
        std::function<content::PictureLoad(std::span<const std::uint8_t>)> decode;
    };
    const Case cases[] = {
        {"PNG", fixtures::BuildPng({kWidth, kHeight, 8, 6, bgra, {}, {}}), content::DecodePictureFile},
        {"GIF", fixtures::BuildGif({kWidth, kHeight, {0, 0, 0, 255, 255, 255}, -1, false, Bytes(32, 1)}),
         content::DecodePictureFile},
        {"JPEG", fixtures::EncodeJpeg({.width = kWidth, .height = kHeight, .samples = Bytes(96, 128)}),
         content::DecodePictureFile},
        {"TIFF", fixtures::EncodeTiff(tiff), content::DecodePictureFile},
        {"WebP", fixtures::EncodeWebp(bgra, kWidth, kHeight, true), content::DecodePictureFile},
        {"TGA with an identification field",
         fixtures::BuildTga({kWidth, kHeight, 32, 0x20, {'i', 'd'}, bgra}), content::DecodePictureFile},
        {"TGA image through the pivot reader", tga, content::TgaToBgra},
    };
    testsupport::RecordingMessageSink sink;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            const AllocationLimit limit(kPixelBytes - 1);
            const content::PictureLoad load = c.decode(c.file);
            EXPECT_FALSE(load.picture);
            EXPECT_EQ(load.refusedFormat, "");
            ASSERT_TRUE(load.failure);
            // One failure is expected, not a chain of them, and its text must match the allocation
            // box's text for 128 bytes.
            EXPECT_EQ(TextsOf({&*load.failure, 1}), std::vector{engine::AllocFailureText(kPixelBytes)});
        }
        const AllocationLimit limit(kPixelBytes);
        const content::PictureLoad load = c.decode(c.file);
        ASSERT_TRUE(load.picture) << "the file is whole: memory alone kept it out";
        EXPECT_EQ(load.picture->pixels.size(), kPixelBytes);
        EXPECT_FALSE(load.failure);
    }
    // None of the failures, across all readers, reaches the sink as a shown message. They only
    // come back in the results.
    EXPECT_TRUE(sink.shown.empty());
}

TEST(PictureMemory, EveryWriterGivesTheFailureOfTheBufferItAskedFor) {
    const Bytes bgra = fixtures::PatternBgra(kWidth, kHeight, 5);
    const Bytes tga = content::BuildTgaImage(bgra, kWidth, kHeight).result.value();
    testsupport::ScratchFolder folder;
    const auto bmp = folder / "old.bmp";
    const Bytes oldFile = {'o', 'l', 'd'};
    testsupport::WriteFileBytes(bmp, oldFile);
    struct Case {
        const char* name;
        std::uint64_t requested;
        std::function<std::vector<engine::Failure>()> write;  // the failures of a write that gave nothing
    };
    // A write that fails must give no bytes, and its failures are handed back for comparison.
    const auto bytesFailures = [](engine::ReportedBytes reported) {
        EXPECT_FALSE(reported.result);
        return reported.failures;
    };
    // Running out of memory is not a refusal, so refusedFormat must stay empty.
    const auto encodedFailures = [](content::EncodedPicture encoded) {
        EXPECT_FALSE(encoded.result);
        EXPECT_EQ(encoded.refusedFormat, "");
        return encoded.failures;
    };
    // TGA asks for its 18-byte header plus 128 pixel bytes, 146 in all. BMP asks for 54 + 128 =
    // 182, rounded up to a multiple of 4, giving 184. The "tif" writer first asks for one 32-byte
    // RGBA row. Dropping alpha or writing a 24-bit BMP needs 8 x 4 x 3 = 96 bytes. The
    // conversion's first large request is the 128 decoded pixel bytes.
    const Case cases[] = {
        {"TGA image", 18 + kPixelBytes,
         [&] { return bytesFailures(content::BuildTgaImage(bgra, kWidth, kHeight)); }},
        {"encoded as TGA", 18 + kPixelBytes,
         [&] { return encodedFailures(content::EncodeBgraImage(bgra, kWidth, kHeight, "tga")); }},
        {"encoded as BMP", (54 + kPixelBytes + 3) / 4 * 4,
         [&] { return encodedFailures(content::EncodeBgraImage(bgra, kWidth, kHeight, "bmp")); }},
        {"encoded as TIFF: a row turned to R, G, B, A", kWidth * 4,
         [&] { return encodedFailures(content::EncodeBgraImage(bgra, kWidth, kHeight, "tif")); }},
        // The writers of the format libraries grow their file from its first capacity.
        {"encoded as PNG", content::kMemStreamFirstCapacity,
         [&] { return encodedFailures(content::EncodeBgraImage(bgra, kWidth, kHeight, "png")); }},
        {"encoded as JPEG", content::kMemStreamFirstCapacity,
         [&] { return encodedFailures(content::EncodeBgraImage(bgra, kWidth, kHeight, "jpg")); }},
        {"encoded as TIFF", content::kMemStreamFirstCapacity,
         [&] { return encodedFailures(content::EncodeBgraImage(bgra, kWidth, kHeight, "tiff")); }},
        {"encoded as WebP", content::kMemStreamFirstCapacity,
         [&] { return encodedFailures(content::EncodeBgraImage(bgra, kWidth, kHeight, "webp")); }},
        {"a TGA image converted to BMP", kPixelBytes,
         [&] { return encodedFailures(content::ConvertImageInMemory(tga, "bmp")); }},
        {"alpha dropped", kWidth * kHeight * 3,
         [&] { return bytesFailures(content::BgraToBgr(bgra, kWidth, kHeight)); }},
        {"a 24-bit BMP file", kWidth * kHeight * 3,
         [&] {
             // The bmp path already holds the three-byte file written above. A write that fails
             // must leave it untouched.
             engine::Outcome written = content::WriteBgraAsBmpFile(bgra, kWidth, kHeight, bmp, 24);
             EXPECT_FALSE(written);
             EXPECT_EQ(testsupport::ReadFileBytes(bmp), oldFile) << "the old file stays as it was";
             return written.failures;
         }},
    };
    testsupport::RecordingMessageSink sink;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One byte below each request makes that buffer the first to fail, and its text must be
        // the only failure given back.
        const AllocationLimit limit(c.requested - 1);
        EXPECT_EQ(TextsOf(c.write()), std::vector{engine::AllocFailureText(c.requested)});
    }
    EXPECT_TRUE(sink.shown.empty());
}

}  // namespace
