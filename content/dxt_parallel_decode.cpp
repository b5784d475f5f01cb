#include "content/dxt_parallel_decode.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "content/dxt_decoder.h"

namespace content {
namespace {

// Below this many blocks per thread, another thread costs more than it saves.
constexpr std::uint64_t kMinBlocksPerThread = 4096;

struct BandRows {
    std::uint64_t first = 0;  // the first row of blocks
    std::uint64_t count = 0;
};

}  // namespace

void MakeOpaque(std::span<std::uint8_t> pixels) {
    // Whole pixels as words, which the compiler turns into wide stores.
    std::uint32_t alphaBits;
    const std::uint8_t opaque[4] = {0, 0, 0, 0xFF};
    std::memcpy(&alphaBits, opaque, 4);
    for (std::size_t at = 0; at + 4 <= pixels.size(); at += 4) {
        std::uint32_t pixel;
        std::memcpy(&pixel, pixels.data() + at, 4);
        pixel |= alphaBits;
        std::memcpy(pixels.data() + at, &pixel, 4);
    }
}

bool DecodeDxtBlocksOnEveryCore(std::span<std::uint8_t> pixels, std::span<const std::uint8_t> blocks,
                                std::uint32_t width, std::uint32_t height, int mode, DecodedAlpha alpha) {
    const std::size_t blockBytes = DxtBlockBytes(mode);
    const std::uint64_t blocksWide = width / 4;
    const std::uint64_t blocksHigh = height / 4;
    const std::uint64_t rowStride = std::uint64_t{width} * 4;
    if (blockBytes == 0 || pixels.size() < rowStride * height ||
        blocks.size() < blocksWide * blocksHigh * blockBytes)
        return false;
    if (blocksWide == 0 || blocksHigh == 0) return true;  // a side below 4: no block to decode

    const std::uint64_t blockRowPixels = rowStride * 4;
    const std::uint64_t blockRowBlocks = blocksWide * blockBytes;
    // Row of blocks by row of blocks, so that the opaque pass finds the row still in the cache.
    const auto decodeBand = [&](BandRows band) {
        for (std::uint64_t row = band.first; row < band.first + band.count; ++row) {
            const std::span<std::uint8_t> rowPixels = pixels.subspan(row * blockRowPixels, blockRowPixels);
            DecodeDxtBlocks(rowPixels, blocks.subspan(row * blockRowBlocks, blockRowBlocks), width, 4, mode);
            if (alpha == DecodedAlpha::Opaque) MakeOpaque(rowPixels);
        }
    };

    const std::uint64_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::uint64_t bands = std::clamp<std::uint64_t>(blocksWide * blocksHigh / kMinBlocksPerThread, 1,
                                                          std::min(cores, blocksHigh));
    std::vector<BandRows> cut;
    for (std::uint64_t band = 0; band < bands; ++band) {
        const std::uint64_t first = blocksHigh * band / bands;
        cut.push_back({first, blocksHigh * (band + 1) / bands - first});
    }
    {
        std::vector<std::jthread> workers;
        workers.reserve(cut.size());
        for (std::size_t band = 1; band < cut.size(); ++band) {
            try {
                workers.emplace_back(decodeBand, cut[band]);
            } catch (const std::system_error&) {
                decodeBand(cut[band]);  // no thread to be had: this one does the band
            }
        }
        if (!cut.empty()) decodeBand(cut[0]);
    }  // every worker has joined
    return true;
}

}  // namespace content
