// TGA images of any bytes through both TGA readers: TgaToBgra (the plain 24- and 32-bit pivot)
// and DecodeTgaFile (every form from outside). Neither may read outside the input or allocate
// what a crafted size asks for; a picture has exactly W x H x 4 bytes, and a plain image that
// the pivot reader takes reads the same through the file reader.
// The first input byte is the byte-order byte every target takes; pictures ignore it.
#include <cstdint>
#include <span>

#include "content/pictures/picture_limits.h"
#include "content/pictures/tga_file_reader.h"
#include "content/pictures/tga_image.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

void CheckShape(const content::BgraPicture& picture) {
    if (picture.pixels.size() != content::BgraByteCount(picture.width, picture.height)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<std::span<const std::uint8_t>> input = fuzzing::TakeFuzzInput(data, size);
    if (!input) return 0;
    const std::optional<content::BgraPicture> pivot = content::TgaToBgra(*input).picture;
    if (pivot) CheckShape(*pivot);
    const std::optional<content::BgraPicture> file = content::DecodeTgaFile(*input).picture;
    if (file) {
        CheckShape(*file);
        if (!picture_readers::SidesWithinLimits(file->width, file->height)) __builtin_trap();
    }
    // The plain form without identification field, colour map or right-to-left rows: both agree.
    const bool plain = input->size() >= 18 && (*input)[0] == 0 && (*input)[1] == 0 && (*input)[2] == 2 &&
                       ((*input)[17] & 0x10) == 0;
    if (plain && pivot && file && file->pixels != pivot->pixels) __builtin_trap();
    return 0;
}
