#include "content/pictures/jpeg_writer.h"

#include <array>

// jerror.h (libjpeg's message codes) needs jpeglib.h before it.
#include "content/pictures/libjpeg_errors.h"
#include <jerror.h>

#include "content/pictures/mem_stream.h"

namespace content {
namespace {

constexpr std::uint32_t kMaxJpegSide = JPEG_MAX_DIMENSION;
constexpr std::size_t kChunkBytes = 4096;

// libjpeg's destination, filled a chunk at a time and emptied into the stream. The manager
// comes first, so that libjpeg's pointer to it is a pointer to the whole.
struct StreamDestination {
    jpeg_destination_mgr manager;
    MemStream* stream;
    std::array<JOCTET, kChunkBytes> chunk;
};

StreamDestination& DestinationOf(j_compress_ptr info) {
    return *reinterpret_cast<StreamDestination*>(info->dest);
}

void StartChunk(j_compress_ptr info) {
    StreamDestination& destination = DestinationOf(info);
    destination.manager.next_output_byte = destination.chunk.data();
    destination.manager.free_in_buffer = destination.chunk.size();
}

// Appends the chunk's first `count` bytes; a stream that cannot grow is a fatal error.
void Append(j_compress_ptr info, std::size_t count) {
    StreamDestination& destination = DestinationOf(info);
    if (MemStreamWrite(destination.chunk.data(), 1, static_cast<unsigned>(count), destination.stream) != count)
        ERREXIT(info, JERR_FILE_WRITE);
}

boolean EmptyChunk(j_compress_ptr info) {
    Append(info, kChunkBytes);
    StartChunk(info);
    return TRUE;
}

void FinishChunks(j_compress_ptr info) {
    Append(info, kChunkBytes - DestinationOf(info).manager.free_in_buffer);
}

// One compressor with its error manager; destroyed whatever state it was left in.
class Compressor {
  public:
    Compressor() { info_.err = QuietLibjpegErrors(errors_); }
    ~Compressor() { jpeg_destroy_compress(&info_); }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    jpeg_compress_struct& Info() { return info_; }
    LibjpegErrors& Errors() { return errors_; }

  private:
    LibjpegErrors errors_{};
    jpeg_compress_struct info_{};
};

}  // namespace

engine::ReportedBytes EncodeJpeg(std::span<const std::uint8_t> bgra, std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0 || width > kMaxJpegSide || height > kMaxJpegSide ||
        bgra.size() < std::uint64_t{width} * height * 4)
        return {};
    MemStream stream;
    StreamDestination destination{};
    destination.stream = &stream;
    destination.manager.init_destination = StartChunk;
    destination.manager.empty_output_buffer = EmptyChunk;
    destination.manager.term_destination = FinishChunks;

    Compressor jpeg;
    jpeg_compress_struct* info = &jpeg.Info();
    const std::size_t rowBytes = std::size_t{width} * 4;
    const bool written = Guarded(jpeg.Errors(), [&] {
        jpeg_create_compress(info);
        info->dest = &destination.manager;
        info->image_width = width;
        info->image_height = height;
        info->input_components = 4;
        info->in_color_space = JCS_EXT_BGRX;  // the fourth byte, alpha, is skipped
        jpeg_set_defaults(info);
        jpeg_set_quality(info, kJpegQuality, TRUE);
        jpeg_start_compress(info, TRUE);
        while (info->next_scanline < info->image_height) {
            // libjpeg's rows are not const, but it only reads them.
            JSAMPROW row = const_cast<JSAMPROW>(bgra.data() + info->next_scanline * rowBytes);
            jpeg_write_scanlines(info, &row, 1);
        }
        jpeg_finish_compress(info);
    });
    if (!written) {
        if (stream.growthFailure) return {std::nullopt, {*stream.growthFailure}};
        return {};
    }
    return {TakeMemStreamBytes(stream), {}};
}

}  // namespace content
