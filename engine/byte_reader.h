/*
 * ByteReader views a span without owning it, so the buffer must outlive the reader. Every read
 * goes through Has, which checks the range without forming offset + length, so no sum can wrap.
 * Multi-byte reads copy the bytes and then reverse them when the requested order differs from the
 * host's. PutInteger writes byte by byte through shifts, which gives the same bytes on any host.
 */
#pragma once
// The one way code looks at pack bytes: every read is checked against the buffer in 64-bit
// arithmetic and fails cleanly past its end.
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

enum class ByteOrder { Little, Big };

// `value` with its bytes in the opposite order.
template <typename T>
constexpr T ReversedBytes(T value) {
    // Each pass moves the lowest byte of value onto the low end of reversed, so 0x1234 becomes
    // 0x3412.
    T reversed = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        reversed = static_cast<T>((reversed << 8) | (value & 0xFF));
        value = static_cast<T>(value >> 8);
    }
    return reversed;
}

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::uint64_t Size() const { return m_bytes.size(); }
    std::span<const std::uint8_t> Bytes() const { return m_bytes; }

    bool Has(std::uint64_t offset, std::uint64_t length) const {
        // Comparing length with what remains after offset avoids any overflow: with a size of 8,
        // offset 6 and length 4 fail because 4 > 2.
        return offset <= m_bytes.size() && length <= m_bytes.size() - offset;
    }

    std::optional<std::span<const std::uint8_t>> Slice(std::uint64_t offset, std::uint64_t length) const {
        if (!Has(offset, length)) return std::nullopt;
        // The casts cannot truncate, because Has has already kept both values within the span's
        // size.
        return m_bytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    }

    std::optional<std::uint32_t> U32(std::uint64_t offset, ByteOrder order) const {
        return Read<std::uint32_t>(offset, order);
    }
    std::optional<std::uint64_t> U64(std::uint64_t offset, ByteOrder order) const {
        return Read<std::uint64_t>(offset, order);
    }
    std::optional<std::uint16_t> U16(std::uint64_t offset, ByteOrder order) const {
        return Read<std::uint16_t>(offset, order);
    }
    std::optional<std::uint8_t> U8(std::uint64_t offset) const {
        if (!Has(offset, 1)) return std::nullopt;
        // A single byte needs no order.
        return m_bytes[static_cast<std::size_t>(offset)];
    }
    std::optional<std::uint32_t> U32LE(std::uint64_t offset) const { return U32(offset, ByteOrder::Little); }
    std::optional<std::uint64_t> U64LE(std::uint64_t offset) const { return U64(offset, ByteOrder::Little); }

    // True when the bytes at `offset` are exactly `text` (no terminating zero).
    bool Matches(std::uint64_t offset, std::string_view text) const {
        // An empty text matches at any offset up to the size, since Has(offset, 0) holds there.
        return Has(offset, text.size()) &&
               std::memcmp(m_bytes.data() + offset, text.data(), text.size()) == 0;
    }

private:
    template <typename T>
    std::optional<T> Read(std::uint64_t offset, ByteOrder order) const {
        if (!Has(offset, sizeof(T))) return std::nullopt;
        // One load, its bytes turned round when the order is not the host's.
        T value = 0;
        std::memcpy(&value, m_bytes.data() + offset, sizeof(T));
        // For example, a Big read on a little-endian host compares false == true, so the loaded
        // value is reversed.
        const bool hostOrder = (order == ByteOrder::Little) == (std::endian::native == std::endian::little);
        return hostOrder ? value : ReversedBytes(value);
    }

    std::span<const std::uint8_t> m_bytes;
};

// Bounds-checked stores into a buffer; false (and nothing written) past its end.
template <typename T>
bool PutInteger(std::span<std::uint8_t> bytes, std::uint64_t offset, T value, ByteOrder order) {
    // The same wrap-free bounds test as Has, made before any byte is stored.
    if (offset > bytes.size() || sizeof(T) > bytes.size() - offset) return false;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        // A big-endian store of 0x11223344 uses shift 3 for i = 0, so byte 0 is 0x11.
        const std::size_t shift = order == ByteOrder::Little ? i : sizeof(T) - 1 - i;
        bytes[static_cast<std::size_t>(offset) + i] = static_cast<std::uint8_t>(value >> (8 * shift));
    }
    return true;
}

inline bool PutU32(std::span<std::uint8_t> bytes, std::uint64_t offset, std::uint32_t value, ByteOrder order) {
    return PutInteger<std::uint32_t>(bytes, offset, value, order);
}
inline bool PutU64(std::span<std::uint8_t> bytes, std::uint64_t offset, std::uint64_t value, ByteOrder order) {
    return PutInteger<std::uint64_t>(bytes, offset, value, order);
}

// These reverse unconditionally, whatever the host order is.
inline std::uint32_t ByteSwap32(std::uint32_t v) { return ReversedBytes(v); }
inline std::uint64_t ByteSwap64(std::uint64_t v) { return ReversedBytes(v); }

}  // namespace engine
