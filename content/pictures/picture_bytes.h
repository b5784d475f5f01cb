#pragma once
// The fields of a picture file, read in the byte order its format names. Every read is checked
// against the file and gives nullopt past its end, so that no reader looks outside the bytes it
// was given. Used by the BMP reader here and by the GIF, TGA and JPEG readers of the content
// layer, which depend on this library already.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace picture_readers {

class PictureBytes {
  public:
    explicit PictureBytes(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    bool Has(std::uint64_t at, std::uint64_t count) const {
        return at <= m_bytes.size() && count <= m_bytes.size() - at;
    }

    std::optional<std::uint16_t> U16LE(std::uint64_t at) const { return Field<std::uint16_t>(at, true); }
    std::optional<std::uint32_t> U32LE(std::uint64_t at) const { return Field<std::uint32_t>(at, true); }
    std::optional<std::uint16_t> U16BE(std::uint64_t at) const { return Field<std::uint16_t>(at, false); }

  private:
    // The bytes at `at` as one number: the first byte is the lowest when `littleEndian`, else
    // the highest.
    template <typename T>
    std::optional<T> Field(std::uint64_t at, bool littleEndian) const {
        if (!Has(at, sizeof(T))) return std::nullopt;
        const std::span<const std::uint8_t> field = m_bytes.subspan(static_cast<std::size_t>(at), sizeof(T));
        T value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            value = static_cast<T>(value << 8 | field[littleEndian ? sizeof(T) - 1 - i : i]);
        return value;
    }

    std::span<const std::uint8_t> m_bytes;
};

}  // namespace picture_readers
