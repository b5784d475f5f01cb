#pragma once
// Block decoding on every core: the threads take the rows of blocks a few at a time, and each
// decodes them by DecodeDxtBlocks into their own rows of the picture, so a 4096 x 4096
// texture decodes within a frame of the screen.
#include <cstdint>
#include <span>

#include "content/textures/dxt_decoder.h"

namespace content {

// DecodeDxtBlocks with the same arguments, result and rules; `alpha` may make the decoded pixels
// opaque on the way, while their rows are still in the cache. Small textures stay on the
// calling thread, where starting threads would cost more than it saves.
bool DecodeDxtBlocksOnEveryCore(std::span<std::uint8_t> pixels, std::span<const std::uint8_t> blocks,
                                std::uint32_t width, std::uint32_t height, int mode,
                                DecodedAlpha alpha = DecodedAlpha::AsStored);

// Sets every alpha of B, G, R, A pixels to 255.
void MakeOpaque(std::span<std::uint8_t> pixels);

}  // namespace content
