#include "content/sounds/ogg_to_wave.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <new>

#include "content/failure_boxes.h"
#include "content/sounds/sound_stream.h"
#include "platform/atomic_file.h"

namespace content {
namespace {

// vorbisfile reads the bytes through these callbacks, so it never opens a file itself.
struct MemorySource {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

std::size_t ReadSource(void* out, std::size_t size, std::size_t count, void* source) {
    auto& memory = *static_cast<MemorySource*>(source);
    if (size == 0) return 0;
    const std::size_t items = std::min(count, (memory.bytes.size() - memory.position) / size);
    if (items == 0) return 0;
    std::memcpy(out, memory.bytes.data() + memory.position, items * size);
    memory.position += items * size;
    return items;
}

int SeekSource(void* source, ogg_int64_t offset, int origin) {
    auto& memory = *static_cast<MemorySource*>(source);
    const ogg_int64_t base = origin == SEEK_CUR   ? static_cast<ogg_int64_t>(memory.position)
                             : origin == SEEK_END ? static_cast<ogg_int64_t>(memory.bytes.size())
                                                  : 0;
    if (offset < -base || offset > static_cast<ogg_int64_t>(memory.bytes.size()) - base) return -1;
    memory.position = static_cast<std::size_t>(base + offset);
    return 0;
}

long TellSource(void* source) { return static_cast<long>(static_cast<MemorySource*>(source)->position); }

// Owns the decoder state from a successful open on.
class VorbisDecoder {
  public:
    explicit VorbisDecoder(MemorySource& source) {
        const ov_callbacks callbacks{ReadSource, SeekSource, nullptr, TellSource};
        m_open = ov_open_callbacks(&source, &m_file, nullptr, 0, callbacks) >= 0;
    }
    ~VorbisDecoder() {
        if (m_open) ov_clear(&m_file);
    }
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    bool IsOpen() const { return m_open; }
    OggVorbis_File* File() { return &m_file; }

  private:
    OggVorbis_File m_file{};
    bool m_open = false;
};

void PutU32(engine::ByteBuffer& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
void PutU16(engine::ByteBuffer& out, std::size_t at, std::uint16_t value) {
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
void PutText(engine::ByteBuffer& out, std::size_t at, const char (&text)[5]) {
    std::memcpy(&out[at], text, 4);
}

// Fills the 44-byte header in front of the samples that `image` already holds behind it.
void PutWaveHeader(engine::ByteBuffer& image, std::uint16_t channels, std::uint32_t rate) {
    const auto dataSize = static_cast<std::uint32_t>(image.size() - kWaveHeaderSize);
    PutText(image, 0, "RIFF");
    PutU32(image, 4, dataSize + 36);
    PutText(image, 8, "WAVE");
    PutText(image, 12, "fmt ");
    PutU32(image, 16, 16);
    PutU16(image, 20, 1);
    PutU16(image, 22, channels);
    PutU32(image, 24, rate * channels * 2);
    PutU16(image, 32, static_cast<std::uint16_t>(channels * 2));
    PutU16(image, 34, 16);
    PutText(image, 36, "data");
    PutU32(image, 40, dataSize);
}

// An encoder's densest output, digital silence in eight channels at 48 kHz, decodes to under
// 5000 sample bytes per file byte; more than this many is a crafted stream, not a sound.
constexpr std::uint64_t kMaxSampleBytesPerInputByte = 8192;
// About 100 minutes of 44.1 kHz stereo, far beyond any sound of the game.
constexpr std::uint64_t kMaxSampleBytes = std::uint64_t{1} << 30;

// Never reserve more than this many bytes per input byte on the header's word alone.
constexpr std::uint64_t kMaxReservePerInputByte = 32;

std::uint64_t SampleByteLimit(std::size_t inputSize) {
    return std::min<std::uint64_t>(kMaxSampleBytes, kMaxSampleBytesPerInputByte * inputSize);
}

}  // namespace

WaveDecode DecodeOggBytesToWave(std::span<const std::uint8_t> ogg) {
    MemorySource source{ogg};
    VorbisDecoder decoder(source);
    if (!decoder.IsOpen()) return {};
    const vorbis_info* info = ov_info(decoder.File(), -1);
    if (!info || info->channels <= 0 || info->channels > 255 || info->rate <= 0) return {};
    const auto channels = static_cast<std::uint16_t>(info->channels);
    const auto rate = static_cast<std::uint32_t>(info->rate);

    // The samples are decoded straight behind the header's room, so they are held only once.
    const std::uint64_t limit = SampleByteLimit(ogg.size());
    try {
        engine::ByteBuffer image(kWaveHeaderSize);
        const ogg_int64_t total = ov_pcm_total(decoder.File(), -1);
        if (total > 0) {
            // The header's sample count is outside data too: it only sizes the first reservation.
            const std::uint64_t wanted = static_cast<std::uint64_t>(total) * channels * 2;
            image.reserve(static_cast<std::size_t>(
                kWaveHeaderSize + std::min({wanted, limit, kMaxReservePerInputByte * ogg.size()})));
        }
        std::array<char, 4096> buffer{};
        for (;;) {
            int section = 0;
            const long got =
                ov_read(decoder.File(), buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1, &section);
            if (got < 0) return {};
            if (got == 0) break;
            if (image.size() - kWaveHeaderSize + static_cast<std::uint64_t>(got) > limit)
                return {std::nullopt, {WarningFailure(kDamagedSoundText)}};
            if (image.size() + static_cast<std::size_t>(got) > image.capacity())
                image.reserve(static_cast<std::size_t>(
                    std::min<std::uint64_t>(std::max<std::uint64_t>(image.capacity() * 2, image.size() + got),
                                            kWaveHeaderSize + limit)));
            image.insert(image.end(), buffer.begin(), buffer.begin() + got);
        }
        PutWaveHeader(image, channels, rate);
        return {std::move(image), {}};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

WaveDecode DecodeOggToWave(const std::filesystem::path& path) {
    const std::optional<std::vector<std::uint8_t>> bytes = platform::ReadWholeFile(path);
    if (!bytes) return {};
    return DecodeOggBytesToWave(*bytes);
}

}  // namespace content
