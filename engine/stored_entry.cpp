#include "engine/stored_entry.h"

#include <algorithm>

#include "engine/engine_boxes.h"
#include "engine/entry_codecs.h"
#include "engine/mapped_file.h"
#include "platform/path_text.h"

namespace engine {
namespace {

constexpr std::uint32_t kSniffLength = 0x8000;

std::optional<ByteBuffer> ReadBytes(const std::filesystem::path& path, std::uint64_t offset, std::uint32_t length) {
    CMappedFile file;
    file.Open(path);
    file.m_nPosition = offset;
    std::optional<ByteBuffer> bytes = AllocOrWarn(length);
    if (!bytes) return std::nullopt;
    if (file.Read(*bytes) != length) {
        ShowEngineWarning(kFileReadFailedText, platform::Utf8FromPath(path));
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<ByteBuffer> ReadStoredEntry(const std::filesystem::path& path, std::uint64_t offset,
                                          std::uint32_t length, ByteOrder order) {
    std::optional<ByteBuffer> stored = ReadBytes(path, offset, length);
    if (!stored) return std::nullopt;
    DecodedEntry decoded = DecodeStoredEntry(*stored, order);
    if (decoded.compression == CompressionKind::None) return stored;
    return std::move(decoded.plain);
}

std::optional<ByteBuffer> EncodeLikeStored(const std::filesystem::path& path, std::uint64_t offset,
                                           std::uint32_t length, std::span<const std::uint8_t> bytes,
                                           ByteOrder order) {
    const std::optional<ByteBuffer> head = ReadBytes(path, offset, std::min(length, kSniffLength));
    if (!head) return std::nullopt;
    return EncodeStoredEntry(bytes, SniffCompression(*head, length, order), order);
}

}  // namespace engine
