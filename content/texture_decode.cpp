/*
 * Turns a G1t texture node into a BGRA picture. It reads the node's layout, refuses with a
 * translated warning when that layout does not fit the node, allocates W x H x 4 bytes, then
 * either copies raw 32-bit pixels or decodes DXT blocks. Only the top mip level is read.
 */
#include "content/texture_decode.h"

#include <algorithm>

#include "content/dxt_decoder.h"
#include "content/translate.h"
#include "platform/message_sink.h"

namespace content {

std::optional<BgraPicture> DecodeTextureNode(std::span<const std::uint8_t> textureData,
                                             engine::ByteOrder order) {
    const G1tTextureLayout layout = GetG1tTextureLayout(textureData, order);
    // The box is shown here, so callers only see nullopt.
    if (!TextureFitsNode(layout, textureData.size())) {
        platform::Message message;
        message.text = Translate(kUnknownPictureDataText);
        message.icon = platform::MessageIcon::Warning;
        platform::ShowMessage(message);
        return std::nullopt;
    }
    std::optional<engine::ByteBuffer> pixels =
        engine::AllocOrWarn(BgraByteCount(layout.width, layout.height));
    if (!pixels) return std::nullopt;

    // Bytes from dataOffset to dataEnd form the top level; any lower mip levels after it are not
    // read.
    const auto topLevel = textureData.subspan(layout.dataOffset, layout.dataEnd - layout.dataOffset);
    // Raw32 data already has the pixel layout, so it is copied as it stands.
    if (layout.kind == TextureKind::Raw32)
        std::copy(topLevel.begin(), topLevel.end(), pixels->begin());
    else
        DecodeDxtBlocks(*pixels, topLevel, layout.width, layout.height, BlockModeOf(layout.kind));
    return BgraPicture{std::move(*pixels), layout.width, layout.height};
}

}  // namespace content
