/*
 * Picks a stored entry's compression by its first bytes and routes decoding or encoding to that
 * kind's codec. Detection tries LWC, then zp1, then the chunked-zlib probe, and the first match
 * wins. A failed decode falls back to kind None but keeps its failures.
 */
#include "engine/entry_codecs.h"

#include "engine/byte_reader.h"
#include "engine/codec_library.h"

namespace engine {
namespace {

bool HasLwcMagic(std::span<const std::uint8_t> head) { return ByteReader(head).Matches(0, "LWC"); }

}  // namespace

CompressionKind SniffCompression(std::span<const std::uint8_t> head, std::uint64_t fullLength,
                                 ByteOrder order) {
    if (HasLwcMagic(head)) return CompressionKind::Lwc;
    if (HasZp1Magic(head, order)) return CompressionKind::Zp1;
    if (ProbeChunkedZlib(head, fullLength, order)) return CompressionKind::ChunkedZlib;
    return CompressionKind::None;
}

DecodedEntry DecodeStoredEntry(std::span<const std::uint8_t> stored, ByteOrder order) {
    // The whole entry serves here as both the head and the full length.
    const CompressionKind kind = SniffCompression(stored, stored.size(), order);
    ReportedBytes plain;
    switch (kind) {
        case CompressionKind::Lwc:
            plain = DecodeLwc(stored);
            break;
        case CompressionKind::Zp1:
            plain = DecodeZp1(stored, order);
            break;
        case CompressionKind::ChunkedZlib:
            plain = DecodeChunkedZlib(stored, order);
            break;
        // Kind None leaves `plain` without a result, so the fallback below returns None with no
        // bytes.
        case CompressionKind::None:
            break;
    }
    // A damaged entry, or one whose codec is missing, stays as its stored bytes.
    if (!plain.result) return DecodedEntry{CompressionKind::None, {}, std::move(plain.failures)};
    // Failures travel in both branches, so a decode that succeeds with a warning still reports it.
    return DecodedEntry{kind, std::move(*plain.result), std::move(plain.failures)};
}

ReportedBytes EncodeStoredEntry(std::span<const std::uint8_t> plain, CompressionKind kind,
                                            ByteOrder order) {
    switch (kind) {
        case CompressionKind::Lwc:
            return EncodeLwc(plain);
        case CompressionKind::Zp1:
            return EncodeZp1(plain, order);
        case CompressionKind::ChunkedZlib:
            return EncodeChunkedZlib(plain, order);
        case CompressionKind::None:
            break;
    }
    // Kind None copies the bytes, so the result never refers to the caller's span.
    return {ByteBuffer(plain.begin(), plain.end()), {}};
}

}  // namespace engine
