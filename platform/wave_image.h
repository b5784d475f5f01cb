#pragma once
// Reads the header of a WAVE image held in memory: the PCM layout its "fmt " chunk names and
// where its "data" chunk's samples lie. Every chunk is checked against the image before it is
// used, so a truncated or lying file is refused instead of read past its end.
#include <cstdint>
#include <optional>
#include <span>

namespace platform {

struct PcmFormat {
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint16_t bitsPerSample = 0;

    // Bytes of one sample of every channel, and of one second; ReadPcmWave gives only formats
    // where both fit their words.
    std::uint16_t BlockAlign() const { return static_cast<std::uint16_t>(channels * (bitsPerSample / 8)); }
    std::uint32_t AverageBytesPerSecond() const { return samplesPerSecond * BlockAlign(); }
};

struct PcmWave {
    PcmFormat format;
    // Inside the image that was read, cut to whole blocks.
    std::span<const std::uint8_t> samples;
};

// The PCM sound of `image`, or nullopt when it is no RIFF/WAVE image with a PCM "fmt " chunk
// and a "data" chunk that both lie wholly inside it.
std::optional<PcmWave> ReadPcmWave(std::span<const std::uint8_t> image);

}  // namespace platform
