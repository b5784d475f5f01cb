/*
 * Turns a texture node's top mip level into BGRA pixels. FittingTextureLayout reads the layout and
 * refuses a node too short for it, DecodeTopLevel copies raw pixels or decodes blocks on every
 * core, and DecodeTextureNode chains the two steps into a newly allocated buffer.
 */
#include "content/textures/texture_decode.h"

#include <algorithm>

#include "content/failure_boxes.h"

namespace content {

engine::Expected<G1tTextureLayout> FittingTextureLayout(std::span<const std::uint8_t> textureData,
                                                        engine::ByteOrder order) {
    const G1tTextureLayout layout = GetG1tTextureLayout(textureData, order);
    if (TextureFitsNode(layout, textureData.size())) return layout;
    return WarningFailure(kUnknownPictureDataText);
}

void DecodeTopLevel(std::span<std::uint8_t> pixels, std::span<const std::uint8_t> textureData,
                    const G1tTextureLayout& layout, DecodedAlpha alpha) {
    // Relies on the layout having passed TextureFitsNode, so that dataOffset..dataEnd lies inside
    // the node.
    const auto topLevel = textureData.subspan(layout.dataOffset, layout.dataEnd - layout.dataOffset);
    // Blocks cover every pixel only when both sides are multiples of 4. The sides are powers of
    // two, so only sides of 1 or 2 fail this test.
    const bool everyPixelDecoded =
        layout.kind != TextureKind::Raw32 && layout.width % 4 == 0 && layout.height % 4 == 0;
    if (layout.kind == TextureKind::Raw32)
        std::copy(topLevel.begin(), topLevel.end(), pixels.begin());
    else if (!everyPixelDecoded)
        std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
    if (layout.kind != TextureKind::Raw32)
        DecodeDxtBlocksOnEveryCore(pixels, topLevel, layout.width, layout.height, BlockModeOf(layout.kind),
                                   everyPixelDecoded ? alpha : DecodedAlpha::AsStored);
    // When some pixels are left uncovered, opacity is applied over the whole buffer afterwards, so
    // even the zeroed pixels get alpha 255.
    if (alpha == DecodedAlpha::Opaque && !everyPixelDecoded) MakeOpaque(pixels);
}

engine::Expected<BgraPicture> DecodeTextureNode(std::span<const std::uint8_t> textureData,
                                                engine::ByteOrder order) {
    const engine::Expected<G1tTextureLayout> layout = FittingTextureLayout(textureData, order);
    if (!layout) return layout.Error();
    engine::Expected<engine::ByteBuffer> pixels =
        engine::AllocateBuffer(BgraByteCount(layout->width, layout->height));
    if (!pixels) return pixels.Error();
    DecodeTopLevel(*pixels, textureData, *layout, DecodedAlpha::AsStored);
    return BgraPicture{std::move(*pixels), layout->width, layout->height};
}

}  // namespace content
