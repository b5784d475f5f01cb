#pragma once
// The game's ZSND sound stream: a 32-byte ZsndHeader, then an Ogg Vorbis file whose first 256
// bytes are scrambled (byte i XOR i). Header words are little-endian in every archive.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/alloc_or_warn.h"

namespace content {

namespace zsnd_header {
inline constexpr std::size_t kSize = 32;
inline constexpr std::size_t kPayloadLengthOffset = 4;
inline constexpr std::size_t kValueOffset = 8;
inline constexpr std::size_t kFlagOffset = 16;
inline constexpr std::size_t kScrambledBytes = 256;
inline constexpr std::string_view kMagic = "ZSND";
}  // namespace zsnd_header

struct ZsndHeader {
    std::uint32_t payloadLength = 0;
    std::uint32_t value = 0;  // read back by the batch sound import
    std::uint32_t zero = 0;
    std::uint32_t flag = 0;  // 1 for a new sound wrapped with the value -1
};

// The header's words, whatever its magic says; nullopt when the stream is shorter than a header.
std::optional<ZsndHeader> ReadZsndHeader(std::span<const std::uint8_t> stream);

// The message for a stream whose length word names more bytes than it holds.
inline constexpr std::string_view kDamagedSoundText = "声音数据已损坏！";

// The complete stream around `ogg` (L + 32 bytes). A value of -1 writes the value word 0 and the
// flag word 1; any other value writes itself and the flag word 0. None when the payload is too
// long for the length word, or, with the allocation failure, when memory ran out. Shows no box.
engine::ReportedBytes WrapSoundStream(std::span<const std::uint8_t> ogg, std::int32_t value);

// The payload length L of `stream` when the stream holds its header and all L payload bytes;
// nullopt otherwise. Bytes after the payload are allowed and ignored.
std::optional<std::uint32_t> SoundPayloadLength(std::span<const std::uint8_t> stream);

// The L payload bytes with the scramble undone. The magic and the words 8 to 31 are not looked at.
// A stream that does not hold its payload is refused with the damaged-sound failure, nothing
// copied; memory that cannot be had gives the allocation failure. Shows no box.
engine::Expected<engine::ByteBuffer> UnwrapSoundStream(std::span<const std::uint8_t> stream);

// The scramble, which undoes itself: byte i of the first min(size, 256) bytes XOR i.
void ToggleSoundScramble(std::span<std::uint8_t> payload);

}  // namespace content
