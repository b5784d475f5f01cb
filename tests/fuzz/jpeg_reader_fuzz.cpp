// JPEG files of any bytes through our checks and libjpeg (DecodeJpeg): nothing may read outside
// the input, allocate what a crafted header asks for, or escape libjpeg's error jump. A picture
// has exactly the size its frame header declares, within the limits, and W x H x 4 bytes; a
// refusal names a JPEG form.
// The first input byte is the byte-order byte every target takes; pictures ignore it.
#include <cstdint>
#include <span>

#include "content/pictures/jpeg_header.h"
#include "content/pictures/jpeg_reader.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<std::span<const std::uint8_t>> input = fuzzing::TakeFuzzInput(data, size);
    if (!input) return 0;
    const content::PictureLoad load = content::DecodeJpeg(*input);
    if (!load.refusedFormat.empty() && (load.picture || load.refusedFormat.rfind("JPEG (", 0) != 0))
        __builtin_trap();
    if (!load.picture) return 0;
    const content::BgraPicture& picture = *load.picture;
    const std::optional<content::JpegFrame> frame = content::ReadJpegFrame(*input);
    if (!frame || frame->width != picture.width || frame->height != picture.height) __builtin_trap();
    fuzzing::CheckPictureShape(picture);
    return 0;
}
