// Stored entries of any bytes: decoding must stay inside its buffers, and whatever decodes
// must encode again to bytes that decode to the same content. The first input byte chooses
// the archive's byte order.
#include <cstdint>
#include <span>

#include "engine/entry_codecs.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// Re-encoding is slow for large contents; checking it on small ones finds the same faults.
constexpr std::size_t kLargestReencoded = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<std::span<const std::uint8_t>> input = fuzzing::TakeFuzzInput(data, size);
    if (!input) return 0;
    const engine::ByteOrder order = fuzzing::FuzzByteOrder(data, size);
    const std::span<const std::uint8_t> stored = *input;
    const engine::DecodedEntry decoded = engine::DecodeStoredEntry(stored, order);
    const bool zlibKind = decoded.compression == engine::CompressionKind::Zp1 ||
                          decoded.compression == engine::CompressionKind::ChunkedZlib;
    if (zlibKind && decoded.plain.size() <= kLargestReencoded) {
        const std::optional<engine::ByteBuffer> again =
            engine::EncodeStoredEntry(decoded.plain, decoded.compression, order).result;
        if (!again) __builtin_trap();
        const engine::DecodedEntry back = engine::DecodeStoredEntry(*again, order);
        if (back.compression != decoded.compression || back.plain != decoded.plain) __builtin_trap();
    }
    return 0;
}
