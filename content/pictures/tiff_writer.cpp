/*
 * Encodes B, G, R, A pixels as a little-endian LZW TIFF by driving libtiff through callbacks over
 * an in-memory MemStream. EncodeTiff opens libtiff for writing on the stream and sets every tag
 * through SetFields. It then writes one converted scanline at a time from a single reused row
 * buffer and flushes before the handle closes; only after that are the stream's bytes taken.
 * NoteTiffError is handed the same `failed` flag the loop checks.
 */
#include "content/pictures/tiff_writer.h"

#include <cstdio>
#include <memory>

#include "content/pictures/libtiff_handles.h"
#include "content/pictures/mem_stream.h"

namespace content {
namespace {

constexpr float kPixelsPerInch = 72;

MemStream& StreamOf(thandle_t handle) { return *static_cast<MemStream*>(handle); }

tmsize_t ReadBack(thandle_t handle, void* buffer, tmsize_t count) {
    // Counts beyond kMemStreamMaxCapacity are refused because they are narrowed to unsigned for
    // MemStreamRead.
    if (count < 0 || count > kMemStreamMaxCapacity) return -1;
    return MemStreamRead(buffer, 1, static_cast<unsigned>(count), handle);
}

tmsize_t WriteToStream(thandle_t handle, void* buffer, tmsize_t count) {
    if (count < 0 || count > kMemStreamMaxCapacity) return -1;
    // A short write is reported as -1 rather than as a partial count.
    return MemStreamWrite(buffer, 1, static_cast<unsigned>(count), handle) == count ? count : -1;
}

toff_t SeekInStream(thandle_t handle, toff_t offset, int origin) {
    // libtiff passes backward moves as huge unsigned offsets; as signed words they are negative.
    const auto signedOffset = static_cast<std::int64_t>(offset);
    // The range test keeps the offset within the stream's capacity before the cast to long.
    // SEEK_CUR and SEEK_END become origins 1 and 2; any other origin becomes 0.
    if (signedOffset > kMemStreamMaxCapacity || signedOffset < -std::int64_t{kMemStreamMaxCapacity} ||
        MemStreamSeek(handle, static_cast<long>(signedOffset),
                      origin == SEEK_CUR ? 1 : origin == SEEK_END ? 2 : 0) != 0)
        return static_cast<toff_t>(-1);
    return static_cast<toff_t>(MemStreamTell(handle));
}

int CloseNothing(thandle_t) { return 0; }
toff_t SizeOfStream(thandle_t handle) { return static_cast<toff_t>(StreamOf(handle).size); }
// Returning 0 tells libtiff nothing is mapped, so it reaches the bytes only through the read and
// seek callbacks.
int MapNothing(thandle_t, void**, toff_t*) { return 0; }
void UnmapNothing(thandle_t, void*, toff_t) {}

bool SetFields(TIFF* tiff, std::uint32_t width, std::uint32_t height) {
    const std::uint16_t extraSamples[] = {EXTRASAMPLE_UNASSALPHA};
    // The && chain stops at the first tag libtiff rejects. ROWSPERSTRIP comes last because
    // TIFFDefaultStripSize works from the width and sample layout already set.
    return TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width) && TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height) &&
           TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) && TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4) &&
           TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extraSamples) &&
           TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
           TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
           TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
           TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
           TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL) &&
           TIFFSetField(tiff, TIFFTAG_XRESOLUTION, kPixelsPerInch) &&
           TIFFSetField(tiff, TIFFTAG_YRESOLUTION, kPixelsPerInch) &&
           TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
           TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
}

}  // namespace

engine::ReportedBytes EncodeTiff(std::span<const std::uint8_t> bgra, std::uint32_t width, std::uint32_t height) {
    const std::size_t rowBytes = std::size_t{width} * 4;
    // Dividing checks the length without forming W x H x 4. For 3 x 2, 24 bytes give 12 per row
    // and pass; 23 bytes give 11 and are refused.
    if (width == 0 || height == 0 || bgra.size() / height < rowBytes) return {};
    engine::Expected<engine::ByteBuffer> row = engine::AllocateBuffer(rowBytes);
    if (!row) return {std::nullopt, {row.Error()}};

    bool failed = false;
    const std::unique_ptr<TIFFOpenOptions, FreeTiffOptions> options(TIFFOpenOptionsAlloc());
    if (!options) return {};
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), NoteTiffError, &failed);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), IgnoreTiffWarning, nullptr);
    MemStream stream;
    {
        // Mode "wl" writes little-endian. The handle lives in this block so that it is closed
        // before the bytes are taken.
        const std::unique_ptr<TIFF, CloseTiff> tiff(TIFFClientOpenExt("picture", "wl", &stream, ReadBack,
                                                                      WriteToStream, SeekInStream, CloseNothing,
                                                                      SizeOfStream, MapNothing, UnmapNothing,
                                                                      options.get()));
        if (!tiff || !SetFields(tiff.get(), width, height)) failed = true;
        for (std::uint32_t y = 0; !failed && y < height; ++y) {
            const std::uint8_t* in = bgra.data() + y * rowBytes;
            std::uint8_t* out = row->data();
            for (std::uint32_t x = 0; x < width; ++x, in += 4, out += 4) {
                // libtiff takes R, G, B, A, so blue and red trade places.
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                out[3] = in[3];
            }
            if (TIFFWriteScanline(tiff.get(), row->data(), y, 0) < 0) failed = true;
        }
        // The directory is written here; closing afterwards has nothing left to fail.
        if (!failed && !TIFFFlush(tiff.get())) failed = true;
    }
    if (failed || stream.size == 0) {
        // A stream that could not grow reports that failure; any other error gives no bytes and no
        // failure.
        if (stream.growthFailure) return {std::nullopt, {*stream.growthFailure}};
        return {};
    }
    return {TakeMemStreamBytes(stream), {}};
}

}  // namespace content
