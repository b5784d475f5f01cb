#pragma once
// WAVE images built chunk by chunk, written out byte by byte for the tests of the readers and
// players of sound files.
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct WaveChunk {
    std::string tag;  // four characters
    std::vector<std::uint8_t> body;
};

inline void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void PutTag(std::vector<std::uint8_t>& out, const std::string& tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

// The 16 bytes of a "fmt " chunk; the block size and byte rate follow from the others unless
// `blockAlign` is given.
inline std::vector<std::uint8_t> FormatBody(std::uint16_t formatTag, std::uint16_t channels,
                                            std::uint32_t samplesPerSecond, std::uint16_t bitsPerSample,
                                            int blockAlign = -1) {
    const std::uint32_t block =
        blockAlign >= 0 ? static_cast<std::uint32_t>(blockAlign) : channels * (bitsPerSample / 8u);
    std::vector<std::uint8_t> body;
    PutLittleEndian(body, formatTag, 2);
    PutLittleEndian(body, channels, 2);
    PutLittleEndian(body, samplesPerSecond, 4);
    PutLittleEndian(body, samplesPerSecond * block, 4);
    PutLittleEndian(body, block, 2);
    PutLittleEndian(body, bitsPerSample, 2);
    return body;
}

// "RIFF", its size, "WAVE" and the chunks, each of odd size followed by its padding byte
// unless `padOddChunks` is false.
inline std::vector<std::uint8_t> RiffWave(const std::vector<WaveChunk>& chunks, bool padOddChunks = true) {
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    PutLittleEndian(out, 0, 4);
    PutTag(out, "WAVE");
    for (const WaveChunk& chunk : chunks) {
        PutTag(out, chunk.tag);
        PutLittleEndian(out, static_cast<std::uint32_t>(chunk.body.size()), 4);
        out.insert(out.end(), chunk.body.begin(), chunk.body.end());
        if (padOddChunks && chunk.body.size() % 2 == 1) out.push_back(0);
    }
    const auto riffSize = static_cast<std::uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(riffSize >> (8 * i));
    return out;
}

// A 16-bit mono PCM sound of 22050 Hz with `samples` as its data.
inline std::vector<std::uint8_t> PcmWave(const std::vector<std::uint8_t>& samples) {
    return RiffWave({{"fmt ", FormatBody(1, 1, 22050, 16)}, {"data", samples}});
}

}  // namespace testsupport
