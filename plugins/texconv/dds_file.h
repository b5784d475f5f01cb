#pragma once
// The DDS file texconv writes: the magic "DDS ", a 124-byte header, then the blocks of every
// mip level, top level first.
#include <cstdint>
#include <vector>

#include "plugins/texconv/block_compressor.h"

namespace texconv {

inline constexpr std::size_t kDdsHeaderSize = 124;
inline constexpr std::size_t kDdsDataOffset = 4 + kDdsHeaderSize;

struct CompressedLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> blocks;
};

std::vector<std::uint8_t> BuildDdsFile(const std::vector<CompressedLevel>& levels, BlockFormat format);

}  // namespace texconv
