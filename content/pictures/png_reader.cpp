#include "content/pictures/png_reader.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <vector>

#include "content/pictures/libpng_handles.h"
#include "content/pictures/picture_limits.h"

namespace content {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The header chunk comes first: its length and name, then the fields.
constexpr std::size_t kHeaderFieldsOffset = 16;
constexpr std::size_t kBitDepthOffset = kHeaderFieldsOffset + 8;
constexpr std::size_t kColourTypeOffset = kHeaderFieldsOffset + 9;
// zlib's stated bound: deflate compresses at most 1032 to 1.
constexpr std::uint64_t kMaxInflateRatio = 1032;

std::uint64_t ChannelsOf(std::uint8_t colourType) {
    switch (colourType) {
        case 2:
            return 3;
        case 4:
            return 2;
        case 6:
            return 4;
        default:  // grey, palette
            return 1;
    }
}

// True when the filtered rows of the declared picture can come out of a file this long.
bool RowsFitTheFile(std::span<const std::uint8_t> file, std::uint64_t width, std::uint64_t height) {
    if (file.size() <= kColourTypeOffset) return false;
    const std::uint64_t bitsPerPixel = file[kBitDepthOffset] * ChannelsOf(file[kColourTypeOffset]);
    const std::uint64_t rowBytes = (width * bitsPerPixel + 7) / 8 + 1;  // and the filter byte
    return height * rowBytes <= file.size() * kMaxInflateRatio;
}

struct MemoryFile {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* file = static_cast<MemoryFile*>(png_get_io_ptr(png));
    if (count > file->bytes.size() - file->at) png_error(png, "the file ends early");
    std::copy_n(file->bytes.begin() + static_cast<std::ptrdiff_t>(file->at), count, out);
    file->at += count;
}

// libpng reports an error by a jump back to the setjmp of these two functions, which hold no
// object with a destructor: the jump leaves nothing behind.

// Reads the header and asks for every pixel form as 8-bit B, G, R, A; false on a libpng error.
bool ReadInfoAsBgra(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    // Palette to colours, grey below 8 bits to 8, a tRNS chunk to an alpha channel.
    png_set_expand(png);
    // 16 bits to 8 by rounding v * 255 / 65535, not by keeping the high byte.
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // ignored where the file has alpha
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

// Reads every row, all interlace passes combined; false on a libpng error.
bool ReadRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    return true;
}

}  // namespace

bool LooksLikePng(std::span<const std::uint8_t> file) {
    return file.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), file.begin());
}

PictureLoad DecodePng(std::span<const std::uint8_t> file) {
    if (!LooksLikePng(file)) return {};
    PngReadStructs structs;
    if (!structs.Created()) return {};
    MemoryFile memory{file};
    png_set_read_fn(structs.png(), &memory, ReadFromMemory);
    if (!ReadInfoAsBgra(structs.png(), structs.info())) return {};
    const png_uint_32 width = png_get_image_width(structs.png(), structs.info());
    const png_uint_32 height = png_get_image_height(structs.png(), structs.info());
    if (!picture_readers::SidesWithinLimits(width, height) || !RowsFitTheFile(file, width, height) ||
        png_get_rowbytes(structs.png(), structs.info()) != std::size_t{width} * 4)
        return {};
    engine::Expected<engine::ByteBuffer> pixels = engine::AllocateBuffer(BgraByteCount(width, height));
    if (!pixels) return {std::nullopt, {}, pixels.Error()};
    std::vector<png_bytep> rows(height);
    for (std::size_t y = 0; y < height; ++y) rows[y] = pixels->data() + y * width * 4;
    if (!ReadRows(structs.png(), rows.data())) return {};
    return {BgraPicture{std::move(*pixels), width, height}};
}

}  // namespace content
