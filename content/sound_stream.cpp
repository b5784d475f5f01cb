/*
 * Wraps an Ogg payload in a ZSND stream and unwraps it again. WrapSoundStream writes the magic and
 * the little-endian payload length, value and flag words into a kSize-byte header, copies the
 * payload behind it and scrambles the payload. UnwrapSoundStream checks the declared length
 * against the stream, copies the payload out and applies the same toggle. Applying the same XOR
 * twice restores the bytes, so one function serves both directions.
 */
#include "content/sound_stream.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "content/translate.h"
#include "engine/byte_reader.h"
#include "platform/message_sink.h"

namespace content {
namespace {

using namespace zsnd_header;

void PutU32(engine::ByteBuffer& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

void ToggleSoundScramble(std::span<std::uint8_t> payload) {
    const std::size_t count = std::min(payload.size(), kScrambledBytes);
    // Only the first kScrambledBytes bytes change, each XORed with the low byte of its index: byte
    // 300 is XORed with 44.
    for (std::size_t i = 0; i < count; ++i) payload[i] ^= static_cast<std::uint8_t>(i);
}

std::optional<engine::ByteBuffer> WrapSoundStream(std::span<const std::uint8_t> ogg, std::int32_t value) {
    // This keeps the header plus the payload within what the 32-bit length word can describe.
    if (ogg.size() > std::numeric_limits<std::uint32_t>::max() - kSize) return std::nullopt;
    std::optional<engine::ByteBuffer> stream = engine::AllocOrWarn(kSize + ogg.size());
    if (!stream) return std::nullopt;
    std::copy(kMagic.begin(), kMagic.end(), stream->begin());
    PutU32(*stream, kPayloadLengthOffset, static_cast<std::uint32_t>(ogg.size()));
    // A value of -1 is stored as 0 with the flag word set to 1. Any other value keeps its bit
    // pattern and the flag is 0.
    PutU32(*stream, kValueOffset, value == -1 ? 0 : static_cast<std::uint32_t>(value));
    PutU32(*stream, kFlagOffset, value == -1 ? 1 : 0);
    std::copy(ogg.begin(), ogg.end(), stream->begin() + kSize);
    ToggleSoundScramble(std::span(*stream).subspan(kSize));
    return stream;
}

std::optional<std::uint32_t> SoundPayloadLength(std::span<const std::uint8_t> stream) {
    const engine::ByteReader reader(stream);
    const std::optional<std::uint32_t> length = reader.U32LE(kPayloadLengthOffset);
    // The payload must lie wholly after the header inside the stream. A length word that claims
    // more bytes gives nullopt.
    if (!length || !reader.Has(kSize, *length)) return std::nullopt;
    return length;
}

std::optional<engine::ByteBuffer> UnwrapSoundStream(std::span<const std::uint8_t> stream) {
    const std::optional<std::uint32_t> length = SoundPayloadLength(stream);
    if (!length) {
        platform::Message message;
        message.text = Translate(kDamagedSoundText);
        message.icon = platform::MessageIcon::Warning;
        platform::ShowMessage(message);
        return std::nullopt;
    }
    std::optional<engine::ByteBuffer> payload = engine::AllocOrWarn(*length);
    if (!payload) return std::nullopt;
    const auto stored = stream.subspan(kSize, *length);
    std::copy(stored.begin(), stored.end(), payload->begin());
    ToggleSoundScramble(*payload);
    return payload;
}

}  // namespace content
