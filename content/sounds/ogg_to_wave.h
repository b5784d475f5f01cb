#pragma once
// Decoding an Ogg Vorbis file into a WAVE image: a 44-byte RIFF header and 16-bit signed
// little-endian samples, channels interleaved.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "engine/alloc_or_warn.h"

namespace content {

inline constexpr std::size_t kWaveHeaderSize = 44;

// The WAVE image of an Ogg Vorbis file, or none; and the box to show for it, if any.
using WaveDecode = engine::Reported<std::optional<engine::ByteBuffer>>;

// The WAVE image of the Ogg Vorbis file at `path`; none when the file cannot be read, is not
// Ogg Vorbis or fails while decoding. A stream that decodes to more samples than a sound of its
// length can hold (or to more than 1 GiB) is refused with the damaged-sound failure. Shows no box.
WaveDecode DecodeOggToWave(const std::filesystem::path& path);

// The same for Ogg Vorbis bytes in memory.
WaveDecode DecodeOggBytesToWave(std::span<const std::uint8_t> ogg);

}  // namespace content
