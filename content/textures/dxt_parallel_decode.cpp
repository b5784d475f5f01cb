#include "content/textures/dxt_parallel_decode.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "content/textures/dxt_decoder.h"

namespace content {
namespace {

// Below this many blocks per thread, another thread costs more than it saves.
constexpr std::uint64_t kMinBlocksPerThread = 4096;

// The blocks a thread takes at a time: enough that taking them costs nothing beside their decode.
constexpr std::uint64_t kBlocksPerTask = 8192;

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
    // When a column of pixels lies beyond the last block, the rows are made opaque whole after
    // their decode, row of blocks by row of blocks so that the pass finds them in the cache.
    const bool opaqueAfterDecode = alpha == DecodedAlpha::Opaque && width % 4 != 0;
    const DecodedAlpha decoded = opaqueAfterDecode ? DecodedAlpha::AsStored : alpha;
    // The rows of blocks are handed out a few at a time to whichever thread is free, so that a
    // thread the system runs late on a busy machine holds up no more than its last few rows.
    const std::uint64_t rowsPerTask = std::max<std::uint64_t>(1, kBlocksPerTask / blocksWide);
    std::atomic<std::uint64_t> nextRow{0};
    const auto decodeRows = [&] {
        for (std::uint64_t first = nextRow.fetch_add(rowsPerTask); first < blocksHigh;
             first = nextRow.fetch_add(rowsPerTask)) {
            for (std::uint64_t row = first; row < std::min(first + rowsPerTask, blocksHigh); ++row) {
                const std::span<std::uint8_t> rowPixels =
                    pixels.subspan(row * blockRowPixels, blockRowPixels);
                DecodeDxtBlocks(rowPixels, blocks.subspan(row * blockRowBlocks, blockRowBlocks), width, 4,
                                mode, decoded);
                if (opaqueAfterDecode) MakeOpaque(rowPixels);
            }
        }
    };

    const std::uint64_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::uint64_t threads = std::clamp<std::uint64_t>(blocksWide * blocksHigh / kMinBlocksPerThread, 1,
                                                            std::min(cores, blocksHigh));
    {
        std::vector<std::jthread> workers;
        workers.reserve(threads - 1);
        try {
            while (workers.size() + 1 < threads) workers.emplace_back(decodeRows);
        } catch (const std::system_error&) {
            // No more threads to be had: those there are, this one among them, share the rows.
        }
        decodeRows();
    }  // every worker has joined
    return true;
}

}  // namespace content
