// WebP files of any bytes through libwebp (DecodeWebp): nothing may read outside the input or
// allocate beyond the limits. A picture is within the limits and has W x H x 4 bytes; the only
// refusal is an animation.
// The first input byte is the byte-order byte every target takes; pictures ignore it.
#include <cstdint>
#include <span>

#include "content/pictures/webp_reader.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<std::span<const std::uint8_t>> input = fuzzing::TakeFuzzInput(data, size);
    if (!input) return 0;
    const content::PictureLoad load = content::DecodeWebp(*input);
    if (!load.refusedFormat.empty() && (load.picture || load.refusedFormat != "WebP (animated)"))
        __builtin_trap();
    if (load.picture) fuzzing::CheckPictureShape(*load.picture);
    return 0;
}
