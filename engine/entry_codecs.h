#pragma once
// How a stored entry is compressed, and its decoding and encoding. A failed or corrupt decode
// leaves the entry as stored bytes (kind None), unaltered, after one clear message.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/alloc_or_warn.h"

namespace engine {

enum class CompressionKind : std::uint32_t {
    None = 0,         // the stored bytes are the plain bytes
    Lwc = 1,          // "LWC", through the codec library
    Zp1 = 2,          // 2048-byte header, 256 KiB zlib chunks
    ChunkedZlib = 3,  // short header, 1 MiB zlib chunks
};

struct DecodedEntry {
    CompressionKind compression = CompressionKind::None;
    // The plain bytes for kinds Lwc to ChunkedZlib; empty for None, where the stored bytes
    // themselves are the plain bytes and the caller keeps them.
    ByteBuffer plain;
};

// Recognises the method from the first bytes of a stored entry of `fullLength` bytes (`head`
// may be only its first bytes) by the tests of DecodeStoredEntry, in their order.
CompressionKind SniffCompression(std::span<const std::uint8_t> head, std::uint64_t fullLength);

// Recognises the method of a whole stored entry and decodes it. Never keeps its input.
DecodedEntry DecodeStoredEntry(std::span<const std::uint8_t> stored);

// Encodes plain bytes with `kind`; kind None (or any unknown kind) gives the bytes unchanged.
// nullopt when the encoding failed (its message already shown).
std::optional<ByteBuffer> EncodeStoredEntry(std::span<const std::uint8_t> plain, CompressionKind kind);

}  // namespace engine
