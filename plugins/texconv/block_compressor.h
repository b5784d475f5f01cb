#pragma once
// DXT1 and DXT5 compression of pictures, block rows spread over the machine's cores.
#include <cstdint>
#include <vector>

#include "plugins/texconv/rgba_image.h"

namespace texconv {

enum class BlockFormat { Dxt1, Dxt5 };

// Whose colour fit: ours (principal axis and least squares, the default), or libsquish's
// iterative cluster fit, slower for about the same quality, on request.
enum class ColourFit { PrincipalAxis, IterativeCluster };

// Bytes of one level: 8 (DXT1) or 16 (DXT5) per 4 x 4 block, partial blocks counted whole.
std::size_t CompressedLevelSize(int width, int height, BlockFormat format);

// The blocks of `image` in row-major order. Under DXT1 a pixel with alpha below 128 becomes
// transparent (1-bit alpha); opaque pictures give opaque blocks.
std::vector<std::uint8_t> CompressLevel(const RgbaImage& image, BlockFormat format,
                                        ColourFit fit = ColourFit::PrincipalAxis);

// CompressLevel of every picture, all of their blocks shared out over the cores at once.
std::vector<std::vector<std::uint8_t>> CompressLevels(const std::vector<RgbaImage>& images,
                                                      BlockFormat format,
                                                      ColourFit fit = ColourFit::PrincipalAxis);

}  // namespace texconv
