#include "content/dxt_parallel_decode.h"

#include <algorithm>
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
    for (std::size_t alpha = 3; alpha < pixels.size(); alpha += 4) pixels[alpha] = 0xFF;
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

    const std::uint64_t bandPixelBytes = rowStride * 4;
    const std::uint64_t bandBlockBytes = blocksWide * blockBytes;
    const auto decodeBand = [&](BandRows band) {
        const std::span<std::uint8_t> bandPixels =
            pixels.subspan(band.first * bandPixelBytes, band.count * bandPixelBytes);
        DecodeDxtBlocks(bandPixels, blocks.subspan(band.first * bandBlockBytes, band.count * bandBlockBytes),
                        width, static_cast<std::uint32_t>(band.count * 4), mode);
        if (alpha == DecodedAlpha::Opaque) MakeOpaque(bandPixels);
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
