/*
 * Builds and takes apart ZSND sound streams. WrapSoundStream allocates the header plus the
 * payload, writes the header words through WriteZsndHeader, copies the Ogg bytes in after the
 * 32-byte header and scrambles their start. UnwrapSoundStream asks SoundPayloadLength, which reads
 * the words through ReadZsndHeader, whether the whole payload is present, then copies it out and
 * toggles the scramble on the copy. The scramble is its own inverse, so ToggleSoundScramble serves
 * both directions.
 */
#include "content/sounds/sound_stream.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "content/failure_boxes.h"
#include "engine/byte_reader.h"

namespace content {
namespace {

using namespace zsnd_header;

// The third header word, between the value word at 8 and the flag word at 16; WrapSoundStream
// always writes it as 0.
constexpr std::size_t kZeroOffset = 12;

void PutU32(engine::ByteBuffer& out, std::size_t at, std::uint32_t value) {
    engine::PutU32(out, at, value, engine::ByteOrder::Little);
}

// Magic, the four words, then zero bytes up to the payload.
void WriteZsndHeader(engine::ByteBuffer& out, const ZsndHeader& header) {
    // Writes the 4 magic bytes at offset 0; `out` must already hold at least kSize bytes.
    std::copy(kMagic.begin(), kMagic.end(), out.begin());
    PutU32(out, kPayloadLengthOffset, header.payloadLength);
    PutU32(out, kValueOffset, header.value);
    PutU32(out, kZeroOffset, header.zero);
    PutU32(out, kFlagOffset, header.flag);
    // Bytes 20 to 31 are set to zero here, so the header's tail holds zeros whatever the buffer
    // held before.
    std::fill(out.begin() + kFlagOffset + 4, out.begin() + kSize, 0);
}

}  // namespace

void ToggleSoundScramble(std::span<std::uint8_t> payload) {
    const std::size_t count = std::min(payload.size(), kScrambledBytes);
    // Since i stays below 256, i fits a byte and the XOR touches each byte once; XOR with the same
    // i twice restores it, e.g. 0x4F at i = 3 becomes 0x4C and then 0x4F again.
    for (std::size_t i = 0; i < count; ++i) payload[i] ^= static_cast<std::uint8_t>(i);
}

engine::ReportedBytes WrapSoundStream(std::span<const std::uint8_t> ogg, std::int32_t value) {
    // The length word is 32-bit, and the whole stream (payload plus 32) is kept within that range
    // too; such a payload gives none with no failure attached.
    if (ogg.size() > std::numeric_limits<std::uint32_t>::max() - kSize) return {};
    engine::Expected<engine::ByteBuffer> stream = engine::AllocateBuffer(kSize + ogg.size());
    if (!stream) return {std::nullopt, {stream.Error()}};
    // A value of 7 writes value 7 and flag 0. Another negative value is cast, so -2 writes
    // 0xFFFFFFFE with flag 0.
    const ZsndHeader header{static_cast<std::uint32_t>(ogg.size()),
                            value == -1 ? 0 : static_cast<std::uint32_t>(value), 0, value == -1 ? 1u : 0u};
    WriteZsndHeader(*stream, header);
    std::copy(ogg.begin(), ogg.end(), stream->begin() + kSize);
    // Only the payload part is scrambled, after the copy; the header words stay readable.
    ToggleSoundScramble(std::span(*stream).subspan(kSize));
    return {std::move(*stream), {}};
}

std::optional<ZsndHeader> ReadZsndHeader(std::span<const std::uint8_t> stream) {
    const engine::ByteReader reader(stream);
    // This one check covers all four U32LE reads below, so their dereferences cannot fail.
    if (!reader.Has(0, kSize)) return std::nullopt;
    return ZsndHeader{*reader.U32LE(kPayloadLengthOffset), *reader.U32LE(kValueOffset),
                      *reader.U32LE(kZeroOffset), *reader.U32LE(kFlagOffset)};
}

std::optional<std::uint32_t> SoundPayloadLength(std::span<const std::uint8_t> stream) {
    const std::optional<ZsndHeader> header = ReadZsndHeader(stream);
    // The payload must follow the header in full: a 132-byte stream whose length word says 120
    // needs 152 bytes and is refused.
    if (!header || !engine::ByteReader(stream).Has(kSize, header->payloadLength)) return std::nullopt;
    return header->payloadLength;
}

engine::Expected<engine::ByteBuffer> UnwrapSoundStream(std::span<const std::uint8_t> stream) {
    const std::optional<std::uint32_t> length = SoundPayloadLength(stream);
    if (!length) return WarningFailure(kDamagedSoundText);
    engine::Expected<engine::ByteBuffer> payload = engine::AllocateBuffer(*length);
    if (!payload) return payload;
    // Bounds were proven by SoundPayloadLength, so this subspan stays inside the stream.
    const auto stored = stream.subspan(kSize, *length);
    std::copy(stored.begin(), stored.end(), payload->begin());
    // The scramble is undone on the copy; the caller's stream is left as it was.
    ToggleSoundScramble(*payload);
    return payload;
}

}  // namespace content
