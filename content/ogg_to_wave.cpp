/*
 * Decodes an Ogg Vorbis stream held in memory into a WAVE image of signed 16-bit little-endian
 * PCM. vorbisfile pulls bytes through read, seek and tell callbacks over a MemorySource cursor,
 * and VorbisDecoder pairs ov_clear with a successful open, so every return path releases the
 * decoder. DecodeOggBytesToWave checks the stream's format and reads decoded blocks into one
 * buffer. That buffer's growth is capped so the RIFF sizes fit 32 bits, and WaveImage then puts
 * the header in front of it.
 */
#include "content/ogg_to_wave.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include "platform/atomic_file.h"

namespace content {
namespace {

// vorbisfile reads the bytes through these callbacks, so it never opens a file itself.
struct MemorySource {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

// Behaves like fread: it copies whole items only and returns how many. With 10 bytes left, size 4
// and count 5, items is min(5, 10 / 4) = 2, so 8 bytes are copied and 2 stay unread. position
// never passes the end, so the subtraction cannot wrap.
std::size_t ReadSource(void* out, std::size_t size, std::size_t count, void* source) {
    auto& memory = *static_cast<MemorySource*>(source);
    if (size == 0) return 0;
    const std::size_t items = std::min(count, (memory.bytes.size() - memory.position) / size);
    if (items == 0) return 0;
    std::memcpy(out, memory.bytes.data() + memory.position, items * size);
    memory.position += items * size;
    return items;
}

// Returns 0 on success and -1 on failure, as fseek does; any origin other than SEEK_CUR and
// SEEK_END counts from the start. The bounds compare offset with -base and with size - base, so no
// sum can overflow. With 100 bytes and SEEK_END, offset -30 gives position 70, while offset 1
// fails and leaves the position alone.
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
        // No close callback: the bytes belong to the caller's MemorySource, which must outlive the
        // decoder.
        const ov_callbacks callbacks{ReadSource, SeekSource, nullptr, TellSource};
        m_open = ov_open_callbacks(&source, &m_file, nullptr, 0, callbacks) >= 0;
    }
    ~VorbisDecoder() {
        if (m_open) ov_clear(&m_file);
    }
    // A copy would clear the same decoder state a second time.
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

// The RIFF size is the data plus the 36 header bytes that follow that field. For 44100 Hz stereo
// the byte rate is 44100 * 2 * 2 = 176400 and the block align is 4.
engine::ByteBuffer WaveImage(const engine::ByteBuffer& samples, std::uint16_t channels, std::uint32_t rate) {
    engine::ByteBuffer image(kWaveHeaderSize + samples.size());
    const auto dataSize = static_cast<std::uint32_t>(samples.size());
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
    std::copy(samples.begin(), samples.end(), image.begin() + kWaveHeaderSize);
    return image;
}

// The sample count in the stream's header is outside data; never reserve more than this many
// bytes per byte of input on its word.
constexpr std::uint64_t kMaxReservePerInputByte = 32;
// Keeps dataSize + 36 within the 32-bit RIFF size field.
constexpr std::uint64_t kMaxSampleBytes = std::numeric_limits<std::uint32_t>::max() - 36;

}  // namespace

std::optional<engine::ByteBuffer> DecodeOggBytesToWave(std::span<const std::uint8_t> ogg) {
    MemorySource source{ogg};
    VorbisDecoder decoder(source);
    if (!decoder.IsOpen()) return std::nullopt;
    const vorbis_info* info = ov_info(decoder.File(), -1);
    // At most 255 channels keeps channels * 2 inside the 16-bit block-align field.
    if (!info || info->channels <= 0 || info->channels > 255 || info->rate <= 0) return std::nullopt;
    const auto channels = static_cast<std::uint16_t>(info->channels);
    const auto rate = static_cast<std::uint32_t>(info->rate);

    try {
        engine::ByteBuffer samples;
        const ogg_int64_t total = ov_pcm_total(decoder.File(), -1);
        // ov_pcm_total is negative when the total is unknown, so only a positive count reserves. A
        // 10,000-byte input claiming 4e9 bytes of samples reserves at most 32 * 10,000 = 320,000.
        if (total > 0) {
            const std::uint64_t wanted = static_cast<std::uint64_t>(total) * channels * 2;
            samples.reserve(static_cast<std::size_t>(std::min(wanted, kMaxReservePerInputByte * ogg.size())));
        }
        std::array<char, 4096> buffer{};
        for (;;) {
            int section = 0;
            // The arguments ask for little-endian output (0), 2-byte words and signed samples, the
            // layout WaveImage declares; a negative result is a decoding error and 0 the end of
            // the stream.
            const long got =
                ov_read(decoder.File(), buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1, &section);
            if (got < 0) return std::nullopt;
            if (got == 0) break;
            // Checked before the insert, so the buffer never grows past the limit.
            if (samples.size() + static_cast<std::uint64_t>(got) > kMaxSampleBytes) return std::nullopt;
            samples.insert(samples.end(), buffer.begin(), buffer.begin() + got);
        }
        return WaveImage(samples, channels, rate);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<engine::ByteBuffer> DecodeOggToWave(const std::filesystem::path& path) {
    const std::optional<std::vector<std::uint8_t>> bytes = platform::ReadWholeFile(path);
    if (!bytes) return std::nullopt;
    return DecodeOggBytesToWave(*bytes);
}

}  // namespace content
