/*
 * Writes 24- and 32-bit BMP files and in-memory BMP images. LayOut checks the size and fills the
 * header. WriteBmp replaces the target file by writing that header, then the pixels, then zero
 * bytes up to the 4-byte-rounded length. When the file drops alpha, the pixels go from B, G, R, A
 * to B, G, R in bounded runs. BuildBmpImage makes a bottom-up 32-bit image in memory, and
 * BgraToBgr strips alpha, reporting a failed allocation as a failure.
 */
#include "content/pictures/bmp_writer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>  // engine/byte_reader.h uses it without including it
#include <vector>

#include "engine/byte_reader.h"
#include "platform/atomic_file.h"
#include "platform/file.h"

namespace content {
namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPixelsPerMetre = 2834;
// The most B, G, R bytes made from B, G, R, A pixels before they are written.
constexpr std::uint64_t kBgrRunBytes = std::uint64_t{1} << 20;

using BmpHeader = std::array<std::uint8_t, kBmpHeaderSize>;

// BMP header fields are little-endian.
void Put16(std::span<std::uint8_t> out, std::size_t at, std::uint16_t value) {
    engine::PutInteger<std::uint16_t>(out, at, value, engine::ByteOrder::Little);
}
void Put32(std::span<std::uint8_t> out, std::size_t at, std::uint32_t value) {
    engine::PutU32(out, at, value, engine::ByteOrder::Little);
}

// The file's layout: its header, where its pixels end and its length.
struct BmpLayout {
    BmpHeader header{};
    std::uint64_t dataBytes = 0;
    std::uint64_t fileSize = 0;
};

// Rows from the top need a negative height; rows from the bottom are the form every reader knows.
enum class RowOrder { TopFirst, BottomFirst };

std::optional<BmpLayout> LayOut(std::uint32_t width, std::uint32_t height, int bitsPerPixel,
                                RowOrder order = RowOrder::TopFirst) {
    if (bitsPerPixel != 24 && bitsPerPixel != 32) return std::nullopt;
    BmpLayout layout;
    // Rows are not padded to 4 bytes: a 3 x 2 picture at 24 bits holds 18 data bytes back to back.
    // Only the file's total length is rounded up to a multiple of 4.
    layout.dataBytes = std::uint64_t{width} * height * static_cast<std::uint64_t>(bitsPerPixel) / 8;
    layout.fileSize = (kBmpHeaderSize + layout.dataBytes + 3) / 4 * 4;
    // The length must fit the 32-bit size field, and width and height the signed 32-bit fields
    // that hold them.
    if (layout.fileSize > std::numeric_limits<std::uint32_t>::max() ||
        height > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()) ||
        width > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;

    BmpHeader& bmp = layout.header;
    bmp[0] = 'B';
    bmp[1] = 'M';
    Put32(bmp, 2, static_cast<std::uint32_t>(layout.fileSize));
    Put32(bmp, 10, kBmpHeaderSize);
    Put32(bmp, 14, kInfoHeaderSize);
    Put32(bmp, 18, width);
    // Top-first rows store the height negated in two's complement: 100 is written as 0xFFFFFF9C.
    Put32(bmp, 22, order == RowOrder::BottomFirst ? height
                                                  : static_cast<std::uint32_t>(-static_cast<std::int64_t>(height)));
    // One plane; compression stays 0, uncompressed, and the image size counts both pixels and
    // filler.
    Put16(bmp, 26, 1);
    Put16(bmp, 28, static_cast<std::uint16_t>(bitsPerPixel));
    Put32(bmp, 34, static_cast<std::uint32_t>(layout.fileSize - kBmpHeaderSize));
    Put32(bmp, 38, kPixelsPerMetre);
    Put32(bmp, 42, kPixelsPerMetre);
    return layout;
}

// The rows of 4-byte pixels as 3-byte ones, a bounded run of whole rows per write; a run that
// memory could not be had for leaves its failure in `failures`.
bool WriteBgrRuns(platform::File& file, std::span<const std::uint8_t> bgra, std::uint32_t width,
                  std::uint32_t height, std::vector<engine::Failure>& failures) {
    if (width == 0 || height == 0) return true;
    const std::uint64_t rowBytes = std::uint64_t{width} * 3;
    // Each run holds whole rows up to kBgrRunBytes, but never fewer than one row. Width 1000 gives
    // 3000-byte rows and 1048576 / 3000 = 349 rows per run, while a row longer than the limit runs
    // alone.
    const std::uint32_t rowsPerRun =
        static_cast<std::uint32_t>(std::clamp<std::uint64_t>(kBgrRunBytes / rowBytes, 1, height));
    for (std::uint32_t row = 0; row < height; row += rowsPerRun) {
        const std::uint32_t rows = std::min(rowsPerRun, height - row);
        engine::ReportedBytes bgr = BgraToBgr(bgra.subspan(std::uint64_t{row} * width * 4), width, rows);
        // A failed allocation passes its failures on; a failed write returns false with none.
        if (!bgr.result) {
            failures = std::move(bgr.failures);
            return false;
        }
        if (!file.WriteAt(kBmpHeaderSize + row * rowBytes, *bgr.result)) return false;
    }
    return true;
}

// `pixels` holds `sourcePixelBytes` per pixel: the file's own depth, or 4 for a 24-bit file.
engine::Outcome WriteBmp(std::span<const std::uint8_t> pixels, std::size_t sourcePixelBytes,
                         std::uint32_t width, std::uint32_t height, const std::filesystem::path& path,
                         int bitsPerPixel) {
    const std::optional<BmpLayout> layout = LayOut(width, height, bitsPerPixel);
    // A size LayOut refuses, or too few pixels, returns before the file is touched.
    if (!layout || pixels.size() / sourcePixelBytes < std::uint64_t{width} * height) return {};
    // True only when 4-byte pixels go into a 24-bit file.
    const bool dropsAlpha = sourcePixelBytes * 8 != static_cast<std::size_t>(bitsPerPixel);
    engine::Outcome outcome;
    outcome.done = platform::ReplaceFileAtomicallyWith(path, [&](platform::File& file) {
        const std::array<std::uint8_t, 3> filler{};
        const std::uint64_t dataEnd = kBmpHeaderSize + layout->dataBytes;
        // The writes are chained, so the first failure skips the rest and makes the callback
        // return false. The filler is 0 to 3 bytes, within the 3-byte array.
        return file.WriteAt(0, layout->header) &&
               (dropsAlpha ? WriteBgrRuns(file, pixels, width, height, outcome.failures)
                           : file.WriteAt(kBmpHeaderSize, pixels.first(layout->dataBytes))) &&
               file.WriteAt(dataEnd, std::span(filler).first(layout->fileSize - dataEnd));
    });
    return outcome;
}

}  // namespace

bool WriteBmpFile(std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height,
                  const std::filesystem::path& path, int bitsPerPixel) {
    // Pixels here already have the file's depth, 3 bytes for 24-bit and 4 otherwise; failure
    // details are dropped and only done is returned.
    return WriteBmp(pixels, static_cast<std::size_t>(bitsPerPixel == 24 ? 3 : 4), width, height, path,
                    bitsPerPixel)
        .done;
}

engine::Outcome WriteBgraAsBmpFile(std::span<const std::uint8_t> bgra, std::uint32_t width,
                                   std::uint32_t height, const std::filesystem::path& path,
                                   int bitsPerPixel) {
    // Pixels are always 4 bytes here, so a 24-bit file drops each alpha byte.
    return WriteBmp(bgra, 4, width, height, path, bitsPerPixel);
}

engine::ReportedBytes BuildBmpImage(std::span<const std::uint8_t> bgra, std::uint32_t width,
                                    std::uint32_t height) {
    const std::optional<BmpLayout> layout = LayOut(width, height, 32, RowOrder::BottomFirst);
    // Unlike the file writers, this refuses an empty picture.
    if (!layout || width == 0 || height == 0 || bgra.size() / 4 < std::uint64_t{width} * height) return {};
    engine::Expected<engine::ByteBuffer> image = engine::AllocateBuffer(layout->fileSize);
    if (!image) return {std::nullopt, {image.Error()}};
    std::copy(layout->header.begin(), layout->header.end(), image->begin());
    const std::size_t rowBytes = std::size_t{width} * 4;
    // Rows are reversed for bottom-up order: with height 3, image row 0 is source row 2.
    for (std::uint32_t y = 0; y < height; ++y)
        std::copy_n(bgra.begin() + static_cast<std::ptrdiff_t>(std::size_t{height - 1 - y} * rowBytes), rowBytes,
                    image->begin() + static_cast<std::ptrdiff_t>(kBmpHeaderSize + y * rowBytes));
    return {std::move(*image), {}};
}

engine::ReportedBytes BgraToBgr(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                std::uint32_t height) {
    const std::uint64_t count = std::uint64_t{width} * height;
    if (pixels.size() / 4 < count) return {};
    engine::Expected<engine::ByteBuffer> out = engine::AllocateBuffer(count * 3);
    if (!out) return {std::nullopt, {out.Error()}};
    // Keeps the first three bytes of each pixel, B, G and R.
    for (std::uint64_t i = 0; i < count; ++i) std::copy_n(pixels.begin() + 4 * i, 3, out->begin() + 3 * i);
    return {std::move(*out), {}};
}

}  // namespace content
