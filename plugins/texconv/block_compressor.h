#pragma once
// DXT1 and DXT5 compression of one picture with libsquish, spread over the machine's cores.
#include <cstdint>
#include <vector>

#include "plugins/texconv/rgba_image.h"

namespace texconv {

enum class BlockFormat { Dxt1, Dxt5 };

// libsquish's colour fit: ours is IterativeClusterFit (best quality); the others are there to
// be measured against.
enum class ColourFit { Range, Cluster, IterativeCluster };

// Bytes of one level: 8 (DXT1) or 16 (DXT5) per 4 x 4 block, partial blocks counted whole.
std::size_t CompressedLevelSize(int width, int height, BlockFormat format);

// The blocks of `image` in row-major order. Under DXT1 a pixel with alpha below 128 becomes
// transparent (1-bit alpha); opaque pictures give opaque blocks.
std::vector<std::uint8_t> CompressLevel(const RgbaImage& image, BlockFormat format,
                                        ColourFit fit = ColourFit::IterativeCluster);

}  // namespace texconv
