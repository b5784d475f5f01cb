#pragma once
// A texture node's top mip level as 32-bit pixels.
#include <optional>
#include <span>
#include <string_view>

#include "content/pictures/bgra_picture.h"
#include "content/textures/dxt_parallel_decode.h"
#include "content/textures/texture_layout.h"
#include "engine/failure.h"

namespace content {

// The message for a texture node whose header names more bytes than the node holds.
inline constexpr std::string_view kUnknownPictureDataText = "未知的图片数据!";

// Decodes the top level of a texture node. A node shorter than its layout needs (a damaged or
// foreign header) gives the unknown-picture failure; a failed allocation its own. Shows no box.
// Textures with a side below 4 decode no block and come out all zero.
engine::Expected<BgraPicture> DecodeTextureNode(std::span<const std::uint8_t> textureData,
                                                engine::ByteOrder order);

// The two steps of DecodeTextureNode for a caller that keeps its own pixel buffer (the preview
// reuses one from picture to picture). First the layout, or for a node shorter than its layout
// needs the unknown-picture failure, for the caller to show.
engine::Expected<G1tTextureLayout> FittingTextureLayout(std::span<const std::uint8_t> textureData,
                                                        engine::ByteOrder order);
// Then the top level into `pixels` (BgraByteCount of the layout's sides, whatever it held
// before), blocks decoded on every core; pixels no block covers come out zero.
void DecodeTopLevel(std::span<std::uint8_t> pixels, std::span<const std::uint8_t> textureData,
                    const G1tTextureLayout& layout, DecodedAlpha alpha);

}  // namespace content
