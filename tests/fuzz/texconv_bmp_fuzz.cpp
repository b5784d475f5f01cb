// BMP files of any bytes through the texture converter's reader: it must stay inside the input,
// allocate nothing a crafted size asks for, and give either W x H x 4 bytes within the side
// limit or a reason.
// The first input byte is the byte-order byte every target takes; pictures ignore it.
#include <cstdint>
#include <span>
#include <string>

#include "plugins/texconv/bmp_reader.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<std::span<const std::uint8_t>> input = fuzzing::TakeFuzzInput(data, size);
    if (!input) return 0;
    std::string error;
    const std::optional<texconv::RgbaImage> image = texconv::ReadBmp(*input, error);
    if (!image) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (image->width <= 0 || image->height <= 0 || image->width > texconv::kMaxBmpSide ||
        image->height > texconv::kMaxBmpSide)
        __builtin_trap();
    if (image->rgba.size() != std::size_t(image->width) * std::size_t(image->height) * 4) __builtin_trap();
    return 0;
}
