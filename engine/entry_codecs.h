#pragma once
// How a stored entry is compressed, and its decoding and encoding. A failed or corrupt decode
// leaves the entry as stored bytes (kind None), unaltered, with one clear message to show.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/alloc_or_warn.h"
#include "engine/byte_reader.h"

namespace engine {

enum class CompressionKind : std::uint32_t {
    None = 0,         // the stored bytes are the plain bytes
    Lwc = 1,          // "LWC", through the codec library
    Zp1 = 2,          // 2048-byte header, 256 KiB zlib chunks
    ChunkedZlib = 3,  // short header, 1 MiB zlib chunks
};

struct DecodedEntry {
    CompressionKind compression = CompressionKind::None;
    // The plain bytes for kinds Lwc to ChunkedZlib (an empty container has none); empty for
    // None, where the stored bytes themselves are the plain bytes and the caller keeps them.
    // Tell the two apart by `compression`, never by an empty `plain`.
    ByteBuffer plain;
    std::vector<Failure> failures;  // the boxes to show for the decoding, in their order
};

// Every function here reads and writes the container words in `order`, the archive's byte order.

// Recognises the method from the first bytes of a stored entry of `fullLength` bytes (`head`
// may be only its first bytes) by the tests of DecodeStoredEntry, in their order.
CompressionKind SniffCompression(std::span<const std::uint8_t> head, std::uint64_t fullLength,
                                 ByteOrder order);

// Recognises the method of a whole stored entry and decodes it. Never keeps its input.
DecodedEntry DecodeStoredEntry(std::span<const std::uint8_t> stored, ByteOrder order);

// Encodes plain bytes with `kind`; kind None (or any unknown kind) gives the bytes unchanged.
// None, with the failure to show, when the encoding failed.
ReportedBytes EncodeStoredEntry(std::span<const std::uint8_t> plain, CompressionKind kind,
                                            ByteOrder order);

// zp1: a 2048-byte header (magic, total, chunk size, chunk count, chunk table), then one record
// per chunk. Words in archive byte order.
inline constexpr std::uint32_t kZp1Magic = 0x0031707A;
inline constexpr std::uint64_t kZp1HeaderSize = 2048;
inline constexpr std::uint32_t kZp1ChunkSize = 0x40000;
inline constexpr std::uint32_t kZp1MaxChunks = 508;

// ChunkedZlib: chunk size, chunk count, total, chunk table; records from the table's end
// rounded up to 128, which may not lie beyond kChunkedZlibMaxDataStart.
inline constexpr std::uint32_t kChunkedZlibChunkSize = 0x100000;
inline constexpr std::uint64_t kChunkedZlibMaxDataStart = 0x7FF0;

// True when the first u32 (archive byte order) carries the zp1 magic in its low 24 bits.
bool HasZp1Magic(std::span<const std::uint8_t> head, ByteOrder order);

// The plain bytes of a zp1 container; none, with the failure to show, when it is damaged. A
// container holding fewer bytes than it announces gives them with a warning.
ReportedBytes DecodeZp1(std::span<const std::uint8_t> stored, ByteOrder order);
// None, with the failure to show, when the input needs more chunks than the table holds.
ReportedBytes EncodeZp1(std::span<const std::uint8_t> plain, ByteOrder order);

// Whether a stored entry of `fullLength` bytes, beginning with `head`, is a ChunkedZlib container.
bool ProbeChunkedZlib(std::span<const std::uint8_t> head, std::uint64_t fullLength, ByteOrder order);
// The plain bytes of a ChunkedZlib container; none, with the failure to show, when it is
// damaged. A last chunk that passes the total is kept whole, with a warning.
ReportedBytes DecodeChunkedZlib(std::span<const std::uint8_t> stored, ByteOrder order);
ReportedBytes EncodeChunkedZlib(std::span<const std::uint8_t> plain, ByteOrder order);

}  // namespace engine
