#pragma once
// A file handle with positioned reads and writes. The handle is owned (closed by the
// destructor); every call reports failure by its result, never by an exception.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace platform {

enum class FileAccess {
    Read,          // existing file, read only
    ReadWrite,     // existing file
    CreateOrOpen,  // read and write, created when missing, never shortened
    CreateEmpty,   // read and write, created or cut to length 0
};

class File {
public:
    static std::optional<File> Open(const std::filesystem::path& path, FileAccess access);

    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    std::optional<std::uint64_t> Size() const;
    // Reads up to out.size() bytes at `offset`; returns the number read (short only at the end
    // of the file), or nullopt on an error.
    std::optional<std::size_t> ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const;
    // Writes every byte at `offset`, lengthening the file when needed.
    bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    bool Truncate(std::uint64_t length);
    // Puts the written bytes on the disk before the caller goes on (before a rename, say).
    bool Flush();

private:
    explicit File(std::intptr_t handle) : m_handle(handle) {}
    void Close();

    std::intptr_t m_handle = -1;
};

std::optional<std::uint64_t> FileSize(const std::filesystem::path& path);

// Fault injection for tests: after `bytes` more bytes have been written through File::WriteAt
// every further write fails (a partial write stores the bytes that still fit).
// nullopt switches it off.
void SetWriteBudgetForTests(std::optional<std::uint64_t> bytes);

}  // namespace platform
