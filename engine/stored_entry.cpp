/*
 * Reads one stored entry's bytes from a file at a given offset and either decodes them or encodes
 * new bytes the same way. Reading goes through a mapped file into a newly allocated buffer; a
 * short read becomes a warning failure naming the file. Encoding reads only the entry's head and
 * lets the codec sniff its compression from it and the full length.
 */
#include "engine/stored_entry.h"

#include <algorithm>

#include "engine/engine_boxes.h"
#include "engine/entry_codecs.h"
#include "engine/mapped_file.h"
#include "platform/path_text.h"

namespace engine {
namespace {

// Upper limit on the bytes read for sniffing.
constexpr std::uint32_t kSniffLength = 0x8000;

Expected<ByteBuffer> ReadBytes(const std::filesystem::path& path, std::uint64_t offset,
                               std::uint32_t length) {
    CMappedFile file;
    file.Open(path);
    file.m_nPosition = offset;
    Expected<ByteBuffer> bytes = AllocateBuffer(length);
    if (!bytes) return bytes;
    // Any count other than `length` is reported as a read failure.
    if (file.Read(*bytes) != length)
        return Failure{FailureBox::EngineWarning, kFileReadFailedText, platform::Utf8FromPath(path)};
    return bytes;
}

}  // namespace

ReportedBytes ReadStoredEntry(const std::filesystem::path& path, std::uint64_t offset, std::uint32_t length,
                              ByteOrder order) {
    Expected<ByteBuffer> stored = ReadBytes(path, offset, length);
    if (!stored) return {std::nullopt, {stored.Error()}};
    DecodedEntry decoded = DecodeStoredEntry(*stored, order);
    // Uncompressed entries return the stored buffer itself and ignore decoded.plain.
    if (decoded.compression == CompressionKind::None) return {std::move(*stored), std::move(decoded.failures)};
    return {std::move(decoded.plain), std::move(decoded.failures)};
}

Reported<std::optional<ByteBuffer>> EncodeLikeStored(const std::filesystem::path& path, std::uint64_t offset,
                                                     std::uint32_t length,
                                                     std::span<const std::uint8_t> bytes, ByteOrder order) {
    // At most kSniffLength bytes are read, but the full `length` still goes to SniffCompression.
    const Expected<ByteBuffer> head = ReadBytes(path, offset, std::min(length, kSniffLength));
    if (!head) return {std::nullopt, {head.Error()}};
    return EncodeStoredEntry(bytes, SniffCompression(*head, length, order), order);
}

}  // namespace engine
