#pragma once
// The byte size of a block-compressed mip chain as the game's textures count it.
#include <cstdint>

namespace content {

// The first `mipCount` levels (at least one) in `mode`: each level counts max(8, W x H / 2) bytes
// for modes 1 and 2 and max(16, W x H) for the others, not whole blocks per side; each side halves
// down to 1 from level to level. Counted in 64 bits.
std::uint64_t GetDxtChainSize(std::uint32_t width, std::uint32_t height, int mipCount, int mode);

}  // namespace content
