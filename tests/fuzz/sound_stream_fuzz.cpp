// ZSND sound streams of any bytes, played as the preview plays them: unwrapped, then decoded from
// Ogg Vorbis to a WAVE image. The unwrap must hold exactly the payload its header names, and a
// decoded image must be a 44-byte header whose lengths match the samples behind it, no larger
// than the decoder's limit for a stream of that length.
#include <cstdint>
#include <span>

#include "content/sounds/ogg_to_wave.h"
#include "content/sounds/sound_stream.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// Longer inputs find nothing new and only make each run slower: up to 8192 sample bytes per
// input byte are decoded before a stream is refused.
constexpr std::size_t kLargestInput = 16 * 1024;

std::uint32_t U32At(const engine::ByteBuffer& bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (std::uint32_t{bytes[at + 3]} << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kLargestInput) return 0;
    const std::optional<std::span<const std::uint8_t>> input = fuzzing::TakeFuzzInput(data, size);
    if (!input) return 0;
    const std::optional<std::uint32_t> length = content::SoundPayloadLength(*input);
    const engine::Expected<engine::ByteBuffer> ogg = content::UnwrapSoundStream(*input);
    if (ogg.HasValue() != length.has_value() || (ogg && ogg->size() != *length)) __builtin_trap();
    if (!ogg) return 0;
    const std::optional<engine::ByteBuffer> wave = content::DecodeOggBytesToWave(*ogg).result;
    if (!wave) return 0;
    if (wave->size() < content::kWaveHeaderSize ||
        U32At(*wave, 40) + content::kWaveHeaderSize != wave->size() || U32At(*wave, 4) + 8 != wave->size() ||
        wave->size() - content::kWaveHeaderSize > 8192 * ogg->size())
        __builtin_trap();
    return 0;
}
