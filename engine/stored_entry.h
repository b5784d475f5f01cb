#pragma once
// Whole stored entries moved in and out without the pack tree: read one decoded, or encode new
// bytes the way a stored entry is encoded.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "engine/alloc_or_warn.h"
#include "engine/byte_reader.h"

namespace engine {

// The decoded content of the entry of `length` bytes at `offset` of `path` (its stored bytes
// when it is not compressed, or when its stream does not decode), its words in `order`, with the
// decoding's boxes to show. None, with the read failure when the file holds fewer bytes or the
// allocation failure when memory ran out.
ReportedBytes ReadStoredEntry(const std::filesystem::path& path, std::uint64_t offset,
                                     std::uint32_t length, ByteOrder order);

// `bytes` encoded with the compression of the stored entry of `length` bytes at `offset` of
// `path` (a copy when it has none). None, with the read's failure, when the entry cannot be
// read; none, with the codec's failure, when the encoding fails.
Reported<std::optional<ByteBuffer>> EncodeLikeStored(const std::filesystem::path& path, std::uint64_t offset,
                                                     std::uint32_t length,
                                                     std::span<const std::uint8_t> bytes, ByteOrder order);

}  // namespace engine
