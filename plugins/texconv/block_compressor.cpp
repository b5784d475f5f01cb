#include "plugins/texconv/block_compressor.h"

#include <squish.h>

#include <algorithm>
#include <array>
#include <thread>

namespace texconv {
namespace {

int SquishFlags(BlockFormat format, ColourFit fit) {
    const int formatFlag = format == BlockFormat::Dxt1 ? squish::kDxt1 : squish::kDxt5;
    switch (fit) {
        case ColourFit::Range:
            return formatFlag | squish::kColourRangeFit;
        case ColourFit::Cluster:
            return formatFlag | squish::kColourClusterFit;
        case ColourFit::IterativeCluster:
            return formatFlag | squish::kColourIterativeClusterFit;
    }
    return formatFlag;
}

std::size_t BlockBytes(BlockFormat format) { return format == BlockFormat::Dxt1 ? 8 : 16; }

// Compresses the block rows [firstRow, endRow) of the picture.
void CompressBlockRows(const RgbaImage& image, int flags, std::size_t blockBytes, int firstRow, int endRow,
                       std::uint8_t* out) {
    const int blocksWide = (image.width + 3) / 4;
    std::array<std::uint8_t, 64> pixels{};
    for (int by = firstRow; by < endRow; ++by)
        for (int bx = 0; bx < blocksWide; ++bx) {
            int mask = 0;
            for (int py = 0; py < 4; ++py)
                for (int px = 0; px < 4; ++px) {
                    const int x = 4 * bx + px;
                    const int y = 4 * by + py;
                    if (x >= image.width || y >= image.height) continue;
                    const std::size_t from = (static_cast<std::size_t>(y) * image.width + x) * 4;
                    std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(from), 4,
                                pixels.begin() + 4 * (4 * py + px));
                    mask |= 1 << (4 * py + px);
                }
            squish::CompressMasked(pixels.data(), mask,
                                   out + (static_cast<std::size_t>(by) * blocksWide + bx) * blockBytes,
                                   flags);
        }
}

}  // namespace

std::size_t CompressedLevelSize(int width, int height, BlockFormat format) {
    return static_cast<std::size_t>((width + 3) / 4) * static_cast<std::size_t>((height + 3) / 4) *
           BlockBytes(format);
}

std::vector<std::uint8_t> CompressLevel(const RgbaImage& image, BlockFormat format, ColourFit fit) {
    std::vector<std::uint8_t> blocks(CompressedLevelSize(image.width, image.height, format));
    const int flags = SquishFlags(format, fit);
    const int blockRows = (image.height + 3) / 4;
    const int workers =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::max(1, blockRows));
    {
        std::vector<std::jthread> threads;  // joined at the end of this scope
        for (int w = 0; w < workers; ++w) {
            const int first = blockRows * w / workers;
            const int end = blockRows * (w + 1) / workers;
            threads.emplace_back(CompressBlockRows, std::cref(image), flags, BlockBytes(format), first, end,
                                 blocks.data());
        }
    }
    return blocks;
}

}  // namespace texconv
