/*
 * Implements the file layer on POSIX, with a file descriptor in m_handle and -1 meaning none. Each
 * call that changes the file system first calls CountFileStep, so a step-limit test can end the
 * process just before that change. WriteAt also draws from a process-wide byte budget, so tests
 * can make writes fail partway. Reads and writes use pread and pwrite at explicit offsets, so the
 * descriptor's position plays no part.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/file.h"
#include "platform/file_steps.h"

namespace platform {
namespace {

// -1 means no budget: writes are not limited.
std::atomic<std::int64_t> g_writeBudget{-1};

// How many of `wanted` bytes the test budget still allows; consumes them.
std::size_t TakeFromWriteBudget(std::size_t wanted) {
    // On a failed exchange, `budget` is reloaded and the grant is worked out again, so concurrent
    // writers never take more than remains. Example: a budget of 10 and a request of 16 grant 10
    // and leave 0, so the next write gets 0.
    std::int64_t budget = g_writeBudget.load();
    for (;;) {
        if (budget < 0) return wanted;
        const std::int64_t granted = std::min<std::int64_t>(budget, static_cast<std::int64_t>(wanted));
        if (g_writeBudget.compare_exchange_weak(budget, budget - granted)) return static_cast<std::size_t>(granted);
    }
}

int FlagsFor(FileAccess access) {
    switch (access) {
        case FileAccess::Read: return O_RDONLY;
        case FileAccess::ReadWrite: return O_RDWR;
        case FileAccess::CreateOrOpen: return O_RDWR | O_CREAT;
        case FileAccess::CreateEmpty: return O_RDWR | O_CREAT | O_TRUNC;
    }
    return O_RDONLY;
}

}  // namespace

std::optional<File> File::Open(const std::filesystem::path& path, FileAccess access) {
    // Only the creating modes count as a step, since opening an existing file changes nothing on
    // disk.
    if (access == FileAccess::CreateOrOpen || access == FileAccess::CreateEmpty) CountFileStep();
    // O_CLOEXEC keeps the descriptor out of child processes. The 0644 mode applies only when the
    // file is created.
    const int fd = ::open(path.c_str(), FlagsFor(access) | O_CLOEXEC, 0644);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    // open with O_RDONLY succeeds on a folder, so the kind is checked and a folder is refused like
    // a failed open.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    return File(fd);
}

File::File(File&& other) noexcept : m_handle(other.m_handle) { other.m_handle = -1; }

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        // The handle already held is closed before taking over the other's, so it is not leaked.
        Close();
        m_handle = other.m_handle;
        other.m_handle = -1;
    }
    return *this;
}

File::~File() { Close(); }

void File::Close() {
    if (m_handle >= 0) ::close(static_cast<int>(m_handle));
    m_handle = -1;
}

std::optional<std::uint64_t> File::Size() const {
    struct stat info {};
    if (::fstat(static_cast<int>(m_handle), &info) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

std::optional<std::size_t> File::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
    std::size_t done = 0;
    while (done < out.size()) {
        // pread may return fewer bytes than asked for. The loop goes on from offset + done until
        // the span is full, end of file gives 0, or an error other than EINTR occurs.
        const ssize_t got = ::pread(static_cast<int>(m_handle), out.data() + done, out.size() - done,
                                    static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool File::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    CountFileStep();
    // With 3 bytes of budget left and 8 to write, only the first 3 are stored and the call returns
    // false, as a disk that filled up would behave.
    const std::size_t allowed = TakeFromWriteBudget(bytes.size());
    std::size_t done = 0;
    while (done < allowed) {
        const ssize_t put = ::pwrite(static_cast<int>(m_handle), bytes.data() + done, allowed - done,
                                     static_cast<off_t>(offset + done));
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // pwrite may write fewer bytes than asked for, so the loop resumes at offset + done.
        done += static_cast<std::size_t>(put);
    }
    return allowed == bytes.size();
}

bool File::Truncate(std::uint64_t length) {
    CountFileStep();
    return ::ftruncate(static_cast<int>(m_handle), static_cast<off_t>(length)) == 0;
}

bool File::Flush() {
    CountFileStep();
    return ::fsync(static_cast<int>(m_handle)) == 0;
}

std::optional<std::uint64_t> FileSize(const std::filesystem::path& path) {
    struct stat info {};
    // stat follows links; only a regular file reports a size, and a folder or missing path gives
    // nullopt.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

void SetWriteBudgetForTests(std::optional<std::uint64_t> bytes) {
    g_writeBudget.store(bytes ? static_cast<std::int64_t>(*bytes) : -1);
}

}  // namespace platform
