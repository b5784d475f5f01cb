#include "content/pictures/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <vector>

#include "content/pictures/libpng_handles.h"
#include "content/pictures/mem_stream.h"

namespace content {
namespace {

void WriteToStream(png_structp png, png_bytep data, png_size_t count) {
    auto* stream = static_cast<MemStream*>(png_get_io_ptr(png));
    if (count > static_cast<png_size_t>(kMemStreamMaxCapacity) ||
        MemStreamWrite(data, 1, static_cast<unsigned>(count), stream) != count)
        png_error(png, "the file cannot grow");
}

void FlushNothing(png_structp) {}

// libpng reports an error by a jump back to the setjmp here; this function holds no object
// with a destructor, so the jump leaves nothing behind. False on a libpng error.
bool WritePng(png_structp png, png_infop info, png_bytepp rows, png_uint_32 width, png_uint_32 height,
              bool opaque) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, width, height, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    // An opaque picture's rows still hold four bytes a pixel: the alpha byte is skipped.
    if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

}  // namespace

bool IsFullyOpaque(std::span<const std::uint8_t> bgra) {
    for (std::size_t at = 3; at < bgra.size(); at += 4)
        if (bgra[at] != 255) return false;
    return true;
}

engine::ReportedBytes EncodePng(std::span<const std::uint8_t> bgra, std::uint32_t width, std::uint32_t height) {
    const std::uint64_t pixelBytes = std::uint64_t{width} * height * 4;
    if (width == 0 || height == 0 || width > PNG_UINT_31_MAX || height > PNG_UINT_31_MAX ||
        bgra.size() < pixelBytes)
        return {};
    const std::span<const std::uint8_t> pixels = bgra.first(pixelBytes);
    PngWriteStructs structs;
    if (!structs.Created()) return {};
    // libpng's rows are not const, but it only reads them when writing.
    std::vector<png_bytep> rows(height);
    for (std::size_t y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(pixels.data() + y * std::size_t{width} * 4);
    MemStream stream;
    png_set_write_fn(structs.png(), &stream, WriteToStream, FlushNothing);
    if (!WritePng(structs.png(), structs.info(), rows.data(), width, height, IsFullyOpaque(pixels))) {
        if (stream.growthFailure) return {std::nullopt, {*stream.growthFailure}};
        return {};
    }
    return {TakeMemStreamBytes(stream), {}};
}

}  // namespace content
