/*
 * Implements the file layer on Windows, keeping a HANDLE cast to an integer in m_handle, with -1
 * meaning none. Positioned reads and writes pass an OVERLAPPED that carries the 64-bit offset.
 * They split large spans into pieces of at most kLargestPiece, because the byte count is 32 bits.
 * As on POSIX, each changing call counts a step first and WriteAt draws from the test write
 * budget.
 */
#include <windows.h>

#include <algorithm>

#include "platform/file.h"
#include "platform/file_steps.h"
#include "platform/write_budget.h"

namespace platform {
namespace {

// ReadFile and WriteFile take a 32-bit count: bigger spans go in pieces of this size.
constexpr std::size_t kLargestPiece = std::size_t{1} << 30;

HANDLE HandleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// OPEN_ALWAYS keeps an existing file's contents for CreateOrOpen, while CREATE_ALWAYS cuts an
// existing file to zero for CreateEmpty.
DWORD DispositionFor(FileAccess access) {
    switch (access) {
        case FileAccess::Read:
        case FileAccess::ReadWrite: return OPEN_EXISTING;
        case FileAccess::CreateOrOpen: return OPEN_ALWAYS;
        case FileAccess::CreateEmpty: return CREATE_ALWAYS;
    }
    return OPEN_EXISTING;
}

// The offset is split into 32-bit halves: 0x100000010 gives OffsetHigh 1 and Offset 0x10. A fresh
// OVERLAPPED is built for each piece because the offset moves on.
OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

}  // namespace

std::optional<File> File::Open(const std::filesystem::path& path, FileAccess access) {
    if (access == FileAccess::CreateOrOpen || access == FileAccess::CreateEmpty) CountFileStep();
    // Read asks only for read rights, so a file that is read-only can still be opened for reading.
    const DWORD rights = access == FileAccess::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    // Others may read, write, rename and delete while it is open, as on POSIX. A folder cannot
    // be opened without FILE_FLAG_BACKUP_SEMANTICS, so it is refused here.
    const HANDLE handle =
        ::CreateFileW(path.c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      DispositionFor(access), FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    return File(reinterpret_cast<std::intptr_t>(handle));
}

void File::Close() {
    if (m_handle != -1) ::CloseHandle(HandleOf(m_handle));
    m_handle = -1;
}

std::optional<std::uint64_t> File::Size() const {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(HandleOf(m_handle), &size)) return std::nullopt;
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::optional<std::size_t> File::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
    std::size_t done = 0;
    while (done < out.size()) {
        OVERLAPPED position = At(offset + done);
        // A 3 GiB span is read as three pieces of 1 GiB, each at its own offset.
        const auto wanted = static_cast<DWORD>(std::min(out.size() - done, kLargestPiece));
        DWORD got = 0;
        if (!::ReadFile(HandleOf(m_handle), out.data() + done, wanted, &got, &position)) {
            // A read at the end of the file may fail with ERROR_HANDLE_EOF or succeed with 0
            // bytes. Both end the loop with the count read so far.
            if (::GetLastError() == ERROR_HANDLE_EOF) break;
            return std::nullopt;
        }
        if (got == 0) break;
        done += got;
    }
    return done;
}

bool File::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    CountFileStep();
    const std::size_t allowed = TakeFromWriteBudget(bytes.size());
    std::size_t done = 0;
    while (done < allowed) {
        OVERLAPPED position = At(offset + done);
        const auto wanted = static_cast<DWORD>(std::min(allowed - done, kLargestPiece));
        DWORD put = 0;
        // A write that reports success but stores 0 bytes counts as a failure, so the loop cannot
        // spin forever.
        if (!::WriteFile(HandleOf(m_handle), bytes.data() + done, wanted, &put, &position) || put == 0)
            return false;
        done += put;
    }
    return allowed == bytes.size();
}

bool File::Truncate(std::uint64_t length) {
    CountFileStep();
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(length);
    // SetEndOfFile cuts or lengthens the file at the current position, so the position is set to
    // `length` first. ReadAt and WriteAt pass their own offsets and do not depend on that
    // position.
    return ::SetFilePointerEx(HandleOf(m_handle), end, nullptr, FILE_BEGIN) && ::SetEndOfFile(HandleOf(m_handle));
}

bool File::Flush() {
    CountFileStep();
    return ::FlushFileBuffers(HandleOf(m_handle)) != 0;
}

std::optional<std::uint64_t> FileSize(const std::filesystem::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    // The two 32-bit halves are joined into the size, and a folder gives nullopt.
    return std::uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow;
}

}  // namespace platform
