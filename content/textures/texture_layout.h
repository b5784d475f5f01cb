#pragma once
// The per-texture header of a G1T texture node and the layout it gives: where the pixel data
// begins, the picture size, how the top level is stored and where it ends.
#include <cstdint>
#include <span>
#include <string_view>  // engine/byte_reader.h uses it without including it

#include "engine/byte_reader.h"

namespace content {

// How the top mip level of a texture is stored.
enum class TextureKind : std::uint32_t {
    Raw32 = 0,         // 32-bit B, G, R, A pixels
    Blocks8Alpha = 1,  // 16-byte blocks with interpolated alpha (decoder mode 5)
    Blocks4 = 2,       // 8-byte colour blocks, opaque (mode 2)
    Blocks4Alpha = 3,  // 8-byte colour blocks with 1-bit alpha (mode 1)
};

// Field offsets and values of the G1tTextureHeader.
namespace g1t_texture_header {
inline constexpr std::size_t kMipNibbleOffset = 0;  // high nibble: mip levels stored
inline constexpr std::size_t kFormatOffset = 1;
inline constexpr std::size_t kSizeOffset = 2;       // low nibble log2 W, high nibble log2 H
inline constexpr std::size_t kExtensionOffset = 8;  // archive byte order
inline constexpr std::uint32_t kExtensionLength = 12;
inline constexpr std::uint32_t kShortHeaderSize = 8;
inline constexpr std::uint32_t kLongHeaderSize = 20;
inline constexpr std::uint32_t kFormat59Gap = 24;
inline constexpr std::uint8_t kFormatRaw32 = 0x01;
inline constexpr std::uint8_t kFormatBlocks4 = 0x06;
inline constexpr std::uint8_t kFormatBlocks4Alt = 0x10;
inline constexpr std::uint8_t kFormat59 = 0x59;
}  // namespace g1t_texture_header

// The fields of the header that the system reads; every other header byte is carried as it is.
struct G1tTextureHeader {
    std::uint8_t mipCount = 0;          // high nibble of byte 0
    std::uint8_t formatCode = 0;        // byte 1
    std::uint8_t log2Width = 0;         // low nibble of byte 2
    std::uint8_t log2Height = 0;        // high nibble of byte 2
    std::uint32_t extensionLength = 0;  // the word at offset 8; 12 means a 20-byte header
};

// The header at the start of `textureData`; bytes the span lacks read as zero.
G1tTextureHeader ReadG1tTextureHeader(std::span<const std::uint8_t> textureData, engine::ByteOrder order);

struct G1tTextureLayout {
    std::uint32_t dataOffset = 0;  // pixel-data offset from the start of the node's data
    std::uint64_t dataEnd = 0;     // just after the top mip level
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    TextureKind kind = TextureKind::Raw32;
    std::uint32_t mipCount = 0;  // the high nibble of byte 0
    std::uint8_t formatCode = 0;
};

// The layout of the texture whose node data is `textureData`, read in the archive's byte order.
// It never fails and never reads outside the span: bytes the span lacks count as zero (a missing
// extension word is not 12), so a short node shows up only when it is held against its layout.
G1tTextureLayout GetG1tTextureLayout(std::span<const std::uint8_t> textureData, engine::ByteOrder order);

// True when a node of `nodeSize` bytes holds everything its layout reads: the top level, and for
// the 4-bpp formats whose kind comes from the first block, that block's two colour words.
bool TextureFitsNode(const G1tTextureLayout& layout, std::uint64_t nodeSize);

// The decoder mode of a block kind: 1 for Blocks4Alpha, 2 for Blocks4, 5 for Blocks8Alpha
// (0 for Raw32, which needs no decoding).
int BlockModeOf(TextureKind kind);

}  // namespace content
