/*
 * Compresses pictures into DXT1 or DXT5 blocks on several threads. CompressPictures sizes one
 * output buffer per picture and cuts each picture's block rows into tasks of up to four rows.
 * Workers claim tasks through a shared atomic counter, gather each 4 x 4 block with its presence
 * mask and write it at its own offset, so no two workers touch the same bytes. CompressBlock hands
 * a block to libsquish or to the local alpha and colour encoders.
 */
#include "plugins/texconv/block_compressor.h"

#include <squish.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "plugins/texconv/alpha_block_encoder.h"
#include "plugins/texconv/block_pixels.h"
#include "plugins/texconv/colour_block_encoder.h"

namespace texconv {
namespace {

// Block rows a worker takes at a time: enough to make taking them cheap, few enough to share
// out the small levels too.
constexpr int kRowsPerTask = 4;

std::size_t BlockBytes(BlockFormat format) { return format == BlockFormat::Dxt1 ? 8 : 16; }

BlockPixels GatherBlock(const RgbaImage& image, int bx, int by) {
    BlockPixels block;
    // Clears the default full mask so that pixels past the right or bottom edge stay unset and
    // uncounted.
    block.present = 0;
    for (int py = 0; py < 4; ++py)
        for (int px = 0; px < 4; ++px) {
            const int x = 4 * bx + px;
            const int y = 4 * by + py;
            if (x >= image.width || y >= image.height) continue;
            // Byte offset of pixel (x, y) in tightly packed RGBA rows.
            const std::size_t from = (static_cast<std::size_t>(y) * image.width + x) * 4;
            std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(from), 4,
                        block.rgba.begin() + 4 * (4 * py + px));
            block.present = static_cast<std::uint16_t>(block.present | 1 << (4 * py + px));
        }
    return block;
}

void CompressBlock(const BlockPixels& block, BlockFormat format, ColourFit fit, std::uint8_t* out) {
    if (fit == ColourFit::IterativeCluster) {
        const int flags = (format == BlockFormat::Dxt1 ? squish::kDxt1 : squish::kDxt5) |
                          squish::kColourIterativeClusterFit;
        squish::CompressMasked(block.rgba.data(), block.present, out, flags);
        return;
    }
    if (format == BlockFormat::Dxt1) {
        // Passing true makes a pixel with alpha below 128 transparent.
        EncodeColourBlock(block, true, out);
        return;
    }
    // A DXT5 block holds its 8 alpha bytes first, then a four-colour block.
    EncodeAlphaBlock(block, out);
    EncodeColourBlock(block, false, out + 8);
}

struct Task {
    std::size_t level;
    int firstRow;
    int endRow;
};

std::vector<std::vector<std::uint8_t>> CompressPictures(const std::vector<const RgbaImage*>& images,
                                                        BlockFormat format, ColourFit fit) {
    std::vector<std::vector<std::uint8_t>> levels;
    std::vector<Task> tasks;
    for (std::size_t level = 0; level < images.size(); ++level) {
        levels.emplace_back(CompressedLevelSize(images[level]->width, images[level]->height, format));
        // Partial rows count whole: height 10 gives 3 block rows, and so one task for rows 0 to 2.
        const int blockRows = (images[level]->height + 3) / 4;
        for (int row = 0; row < blockRows; row += kRowsPerTask)
            tasks.push_back({level, row, std::min(blockRows, row + kRowsPerTask)});
    }
    std::atomic<std::size_t> nextTask{0};
    const auto work = [&] {
        // Each increment hands out a distinct task; a worker stops once the index passes the end.
        for (std::size_t t = nextTask++; t < tasks.size(); t = nextTask++) {
            const RgbaImage& image = *images[tasks[t].level];
            const int blocksWide = (image.width + 3) / 4;
            std::uint8_t* out = levels[tasks[t].level].data();
            for (int by = tasks[t].firstRow; by < tasks[t].endRow; ++by)
                for (int bx = 0; bx < blocksWide; ++bx)
                    CompressBlock(
                        GatherBlock(image, bx, by), format, fit,
                        out + (static_cast<std::size_t>(by) * blocksWide + bx) * BlockBytes(format));
        }
    };
    // Lies between one and the task count; hardware_concurrency may report 0, which the clamp
    // lifts to 1.
    const int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                                   std::max(1, static_cast<int>(tasks.size())));
    {
        std::vector<std::jthread> threads;  // joined at the end of this scope
        // The calling thread is the last worker, so a single worker starts no thread.
        for (int w = 1; w < workers; ++w) threads.emplace_back(work);
        work();
    }
    return levels;
}

}  // namespace

std::size_t CompressedLevelSize(int width, int height, BlockFormat format) {
    return static_cast<std::size_t>((width + 3) / 4) * static_cast<std::size_t>((height + 3) / 4) *
           BlockBytes(format);
}

std::vector<std::uint8_t> CompressLevel(const RgbaImage& image, BlockFormat format, ColourFit fit) {
    // One picture yields exactly one level.
    return std::move(CompressPictures({&image}, format, fit).front());
}

std::vector<std::vector<std::uint8_t>> CompressLevels(const std::vector<RgbaImage>& images,
                                                      BlockFormat format, ColourFit fit) {
    std::vector<const RgbaImage*> pictures;
    for (const RgbaImage& image : images) pictures.push_back(&image);
    return CompressPictures(pictures, format, fit);
}

}  // namespace texconv
