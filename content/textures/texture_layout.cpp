/*
 * Reads the per-texture header of a G1T node and derives its layout. The sides come from two log2
 * nibbles and the header length from the extension word. The format code selects the storage kind
 * and where the top level ends, and two 4-bpp codes also look at the first block's colour words.
 */
#include "content/textures/texture_layout.h"

namespace content {
namespace {

using namespace g1t_texture_header;

// A byte beyond the span reads as zero, so a truncated header still yields a layout.
std::uint8_t ByteOrZero(const engine::ByteReader& reader, std::uint64_t offset) {
    return reader.U8(offset).value_or(0);
}

}  // namespace

G1tTextureHeader ReadG1tTextureHeader(std::span<const std::uint8_t> textureData, engine::ByteOrder order) {
    const engine::ByteReader reader(textureData);
    const std::uint8_t sizeByte = ByteOrZero(reader, kSizeOffset);
    return {static_cast<std::uint8_t>(ByteOrZero(reader, kMipNibbleOffset) >> 4),
            ByteOrZero(reader, kFormatOffset), static_cast<std::uint8_t>(sizeByte & 0xF),
            static_cast<std::uint8_t>(sizeByte >> 4), reader.U32(kExtensionOffset, order).value_or(0)};
}

G1tTextureLayout GetG1tTextureLayout(std::span<const std::uint8_t> textureData, engine::ByteOrder order) {
    const engine::ByteReader reader(textureData);
    const G1tTextureHeader header = ReadG1tTextureHeader(textureData, order);
    G1tTextureLayout layout;
    // Each side is 1 shifted by a nibble from 0 to 15. A size byte of 0x98 gives a width of 256
    // and a height of 512.
    layout.width = 1u << header.log2Width;
    layout.height = 1u << header.log2Height;
    layout.mipCount = header.mipCount;
    layout.formatCode = header.formatCode;

    // Only an extension word of exactly 12 selects the 20-byte header; any other value, a missing
    // word included, selects 8 bytes.
    std::uint32_t offset = header.extensionLength == kExtensionLength ? kLongHeaderSize : kShortHeaderSize;
    const std::uint64_t pixels = std::uint64_t{layout.width} * layout.height;

    switch (layout.formatCode) {
        case kFormatRaw32:
            layout.kind = TextureKind::Raw32;
            // Four bytes per pixel.
            layout.dataEnd = offset + 4 * pixels;
            break;
        case kFormatBlocks4:
        case kFormatBlocks4Alt: {
            // Colour words are little-endian whatever the archive's order.
            const std::uint16_t c0 = reader.U16(offset, engine::ByteOrder::Little).value_or(0);
            const std::uint16_t c1 = reader.U16(offset + 2, engine::ByteOrder::Little).value_or(0);
            // When the first colour word is below the second, the kind is 1-bit alpha: c0 = 0x0010
            // and c1 = 0x0020 give Blocks4Alpha.
            layout.kind = c0 < c1 ? TextureKind::Blocks4Alpha : TextureKind::Blocks4;
            // Half a byte per pixel: a 256 x 256 texture ends 32768 bytes after the offset.
            layout.dataEnd = offset + pixels / 2;
            break;
        }
        case kFormat59:
            // This format's data begins 24 bytes further on.
            offset += kFormat59Gap;
            layout.kind = TextureKind::Blocks4;
            layout.dataEnd = offset + pixels / 2;
            break;
        default:
            // Every format code not handled above is read as 16-byte blocks at one byte per pixel.
            layout.kind = TextureKind::Blocks8Alpha;
            layout.dataEnd = offset + pixels;
            break;
    }
    layout.dataOffset = offset;
    return layout;
}

bool TextureFitsNode(const G1tTextureLayout& layout, std::uint64_t nodeSize) {
    if (layout.dataEnd > nodeSize) return false;
    const bool kindFromFirstBlock =
        layout.formatCode == kFormatBlocks4 || layout.formatCode == kFormatBlocks4Alt;
    // Widened to 64 bits before the 4 is added, so the sum cannot wrap. The 4 covers the two
    // colour words the kind was read from.
    return !kindFromFirstBlock || std::uint64_t{layout.dataOffset} + 4 <= nodeSize;
}

int BlockModeOf(TextureKind kind) {
    switch (kind) {
        case TextureKind::Blocks4Alpha:
            return 1;
        case TextureKind::Blocks4:
            return 2;
        case TextureKind::Blocks8Alpha:
            return 5;
        case TextureKind::Raw32:
            return 0;
    }
    return 0;
}

}  // namespace content
