#pragma once
// A data file read and written at arbitrary positions, in windows of 128 granules. No handle
// stays open between two calls.
#include <cstdint>
#include <filesystem>
#include <span>

namespace engine {

class CMappedFile {
public:
    // The unit the windows are counted in; fixed, so that behaviour is the same everywhere.
    static constexpr std::uint32_t kGranularity = 0x10000;
    static constexpr std::uint64_t kWindowSize = std::uint64_t{kGranularity} * 128;

    // Records the path, position 0 and the file's length (0 when it cannot be opened).
    void Open(const std::filesystem::path& path);
    // Reads up to buffer.size() bytes at m_nPosition, clamped to the recorded length; returns the
    // number read and advances the position by it. 0 at or past the end or on failure.
    std::uint32_t Read(std::span<std::uint8_t> buffer);
    // Writes every byte at m_nPosition (creating or lengthening the file) and advances the
    // position. Never shortens the file: whoever replaces a whole file writes a new one.
    bool Write(std::span<const std::uint8_t> buffer);
    // Sets the file's length and records it.
    bool Truncate(std::uint64_t length);

    std::uint64_t m_nPosition = 0;
    std::uint32_t m_nGranularity = kGranularity;
    std::filesystem::path m_strPath;
    std::uint64_t m_nSize = 0;
};

}  // namespace engine
