// Texture nodes of any bytes, read as the preview reads them: the layout must never read outside
// the node, a node that its layout does not fit must be refused, and a decoded picture must have
// the layout's size with four bytes per pixel. The first input byte chooses the byte order.
#include <cstdint>
#include <span>

#include "content/textures/texture_decode.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<std::span<const std::uint8_t>> input = fuzzing::TakeFuzzInput(data, size);
    if (!input) return 0;
    const engine::ByteOrder order = fuzzing::FuzzByteOrder(data, size);
    const content::G1tTextureLayout layout = content::GetG1tTextureLayout(*input, order);
    const bool fits = content::TextureFitsNode(layout, input->size());
    const engine::Expected<content::BgraPicture> picture = content::DecodeTextureNode(*input, order);
    if (picture.HasValue() != fits) __builtin_trap();
    if (picture && (picture->width != layout.width || picture->height != layout.height ||
                    picture->pixels.size() != content::BgraByteCount(layout.width, layout.height)))
        __builtin_trap();
    return 0;
}
