#include "platform/wave_image.h"

#include <string_view>

namespace platform {
namespace {

constexpr std::uint64_t kRiffHeaderSize = 12;  // "RIFF", size, "WAVE"
constexpr std::uint64_t kFormTypeOffset = 8;
constexpr std::uint64_t kChunkHeaderSize = 8;  // tag, size
constexpr std::uint64_t kChunkSizeOffset = 4;

// Offsets inside the "fmt " chunk's body.
constexpr std::uint64_t kFormatTagOffset = 0;
constexpr std::uint64_t kChannelsOffset = 2;
constexpr std::uint64_t kSamplesPerSecondOffset = 4;
constexpr std::uint64_t kBlockAlignOffset = 12;
constexpr std::uint64_t kBitsPerSampleOffset = 14;
constexpr std::uint64_t kPcmFormatSize = 16;

constexpr std::uint16_t kFormatPcm = 1;

// Callers check that the bytes lie inside `image`.
std::uint16_t U16At(std::span<const std::uint8_t> image, std::uint64_t offset) {
    return static_cast<std::uint16_t>(image[offset] | image[offset + 1] << 8);
}

std::uint32_t U32At(std::span<const std::uint8_t> image, std::uint64_t offset) {
    return static_cast<std::uint32_t>(U16At(image, offset)) |
           static_cast<std::uint32_t>(U16At(image, offset + 2)) << 16;
}

bool TagAt(std::span<const std::uint8_t> image, std::uint64_t offset, std::string_view tag) {
    for (std::size_t i = 0; i < tag.size(); ++i) {
        if (image[offset + i] != static_cast<std::uint8_t>(tag[i])) return false;
    }
    return true;
}

// Whole-byte samples, and a block and a byte rate that the format's 16- and 32-bit words can
// state (so that neither wraps to a wrong size, or to 0).
bool IsPlayablePcm(const PcmFormat& format) {
    const bool wholeBytes = format.bitsPerSample == 8 || format.bitsPerSample == 16 ||
                            format.bitsPerSample == 24 || format.bitsPerSample == 32;
    if (!wholeBytes || format.channels == 0 || format.samplesPerSecond == 0) return false;
    const std::uint64_t blockAlign = std::uint64_t{format.channels} * (format.bitsPerSample / 8);
    return blockAlign <= UINT16_MAX && blockAlign * format.samplesPerSecond <= UINT32_MAX;
}

// The format of a "fmt " chunk whose body of `size` bytes starts at `body`, inside `image`.
std::optional<PcmFormat> ReadFormat(std::span<const std::uint8_t> image, std::uint64_t body,
                                    std::uint64_t size) {
    if (size < kPcmFormatSize || U16At(image, body + kFormatTagOffset) != kFormatPcm) return std::nullopt;
    PcmFormat format;
    format.channels = U16At(image, body + kChannelsOffset);
    format.samplesPerSecond = U32At(image, body + kSamplesPerSecondOffset);
    format.bitsPerSample = U16At(image, body + kBitsPerSampleOffset);
    // A block size that disagrees with the channels and bits means the layout is not known.
    if (!IsPlayablePcm(format) || U16At(image, body + kBlockAlignOffset) != format.BlockAlign()) {
        return std::nullopt;
    }
    return format;
}

}  // namespace

std::optional<PcmWave> ReadPcmWave(std::span<const std::uint8_t> image) {
    const std::uint64_t end = image.size();
    if (end < kRiffHeaderSize || !TagAt(image, 0, "RIFF") || !TagAt(image, kFormTypeOffset, "WAVE")) {
        return std::nullopt;
    }
    // The RIFF size is not used to bound the chunks: writers that stream often leave it 0 or
    // too large, while the chunks themselves are each checked against the bytes there are.
    std::optional<PcmFormat> format;
    std::optional<std::span<const std::uint8_t>> samples;
    std::uint64_t offset = kRiffHeaderSize;
    while ((!format || !samples) && end - offset >= kChunkHeaderSize) {
        const std::uint64_t size = U32At(image, offset + kChunkSizeOffset);
        const std::uint64_t body = offset + kChunkHeaderSize;
        if (size > end - body) return std::nullopt;
        if (!format && TagAt(image, offset, "fmt ")) {
            format = ReadFormat(image, body, size);
            if (!format) return std::nullopt;
        } else if (!samples && TagAt(image, offset, "data")) {
            samples = image.subspan(static_cast<std::size_t>(body), static_cast<std::size_t>(size));
        }
        // A chunk of odd size is followed by one byte of padding, which the last may lack.
        offset = body + size + (size & 1);
        if (offset > end) offset = end;
    }
    if (!format || !samples) return std::nullopt;
    const std::size_t wholeBlocks = samples->size() - samples->size() % format->BlockAlign();
    return PcmWave{*format, samples->first(wholeBlocks)};
}

}  // namespace platform
