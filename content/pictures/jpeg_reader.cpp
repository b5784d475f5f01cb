#include "content/pictures/jpeg_reader.h"

#include <string>

// jerror.h (libjpeg's message codes) needs jpeglib.h before it.
#include "content/pictures/libjpeg_errors.h"
#include <jerror.h>

#include "content/pictures/jpeg_header.h"
#include "content/pictures/picture_limits.h"

namespace content {
namespace {

// A truncated JPEG decodes to its full declared size, so its length bounds the size only by
// this many pixels per byte (a plain one-colour picture needs about 200).
constexpr std::uint64_t kMaxJpegPixelsPerByte = 1024;
constexpr int kWarningLevel = -1;

// Warnings are kept quiet; the two that mean the entropy data stopped early are remembered.
void NoteLibjpegMessage(j_common_ptr info, int level) {
    if (level != kWarningLevel) return;
    const int code = info->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) ErrorsOf(info).dataEndedEarly = true;
}

// One decompressor with its error manager; destroyed whatever state it was left in.
class Decompressor {
  public:
    Decompressor() {
        info_.err = QuietLibjpegErrors(errors_);
        errors_.manager.emit_message = NoteLibjpegMessage;
    }
    ~Decompressor() { jpeg_destroy_decompress(&info_); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    jpeg_decompress_struct& Info() { return info_; }
    LibjpegErrors& Errors() { return errors_; }

  private:
    LibjpegErrors errors_{};
    jpeg_decompress_struct info_{};
};

// How the refusal names a picture of a form this reader does not decode.
std::string FormName(unsigned components) { return "JPEG (" + std::to_string(components) + " components)"; }

bool IsDecodedColourSpace(J_COLOR_SPACE space, int components) {
    switch (space) {
        case JCS_GRAYSCALE:
            return components == 1;
        case JCS_YCbCr:
        case JCS_RGB:
            return components == 3;
        case JCS_CMYK:
        case JCS_YCCK:
            return components == 4;
        default:
            return false;
    }
}

std::uint8_t Product(unsigned a, unsigned b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }

// libjpeg gives CMYK (YCCK converted) as ink amounts; Adobe's files, marked by their APP14
// segment, store them inverted (255 is no ink), as do the YCCK files only they write.
void CmykToBgra(engine::ByteBuffer& pixels, bool inverted) {
    for (std::size_t at = 0; at + 4 <= pixels.size(); at += 4) {
        std::uint8_t* pixel = pixels.data() + at;
        unsigned cyan = pixel[0], magenta = pixel[1], yellow = pixel[2], black = pixel[3];
        if (!inverted) {
            cyan = 255 - cyan;
            magenta = 255 - magenta;
            yellow = 255 - yellow;
            black = 255 - black;
        }
        pixel[0] = Product(yellow, black);
        pixel[1] = Product(magenta, black);
        pixel[2] = Product(cyan, black);
        pixel[3] = 255;
    }
}

}  // namespace

PictureLoad DecodeJpeg(std::span<const std::uint8_t> file) {
    const std::optional<JpegFrame> frame = ReadJpegFrame(file);
    if (!frame || !picture_readers::SidesWithinLimits(frame->width, frame->height) ||
        std::uint64_t{frame->width} * frame->height > file.size() * kMaxJpegPixelsPerByte)
        return {};
    if (frame->components != 1 && frame->components != 3 && frame->components != 4)
        return {std::nullopt, FormName(frame->components)};

    Decompressor jpeg;
    jpeg_decompress_struct* info = &jpeg.Info();
    if (!Guarded(jpeg.Errors(), [&] {
            jpeg_create_decompress(info);
            jpeg_mem_src(info, file.data(), file.size());
            jpeg_read_header(info, TRUE);
        }))
        return {};
    if (!IsDecodedColourSpace(info->jpeg_color_space, info->num_components))
        return {std::nullopt, FormName(static_cast<unsigned>(info->num_components))};
    if (!picture_readers::SidesWithinLimits(info->image_width, info->image_height) ||
        info->image_width != frame->width || info->image_height != frame->height)
        return {};
    const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    info->dct_method = JDCT_ISLOW;
    info->do_fancy_upsampling = TRUE;
    if (!Guarded(jpeg.Errors(), [&] { jpeg_start_decompress(info); })) return {};
    if (info->output_components != 4 || info->output_width != frame->width ||
        info->output_height != frame->height)
        return {};

    engine::Expected<engine::ByteBuffer> pixels =
        engine::AllocateBuffer(BgraByteCount(frame->width, frame->height));
    if (!pixels) return {std::nullopt, {}, pixels.Error()};
    JSAMPLE* const rows = pixels->data();
    const std::size_t rowBytes = std::size_t{frame->width} * 4;
    bool complete = true;
    if (!Guarded(jpeg.Errors(), [&] {
            while (complete && info->output_scanline < info->output_height) {
                JSAMPROW row = rows + info->output_scanline * rowBytes;
                complete = jpeg_read_scanlines(info, &row, 1) == 1;
            }
        }))
        return {};
    if (!complete || jpeg.Errors().dataEndedEarly) return {};
    if (cmyk) CmykToBgra(*pixels, info->saw_Adobe_marker);
    return {BgraPicture{std::move(*pixels), frame->width, frame->height}, {}};
}

}  // namespace content
