/*
 * Reads and writes a file at a tracked position, opening a fresh platform handle for every call
 * and moving data in pieces of at most kWindowSize bytes. Open records the length that Read clamps
 * against, and Write and Truncate keep that length current.
 */
#include "engine/mapped_file.h"

#include <algorithm>
#include <optional>

#include "platform/file.h"

namespace engine {

void CMappedFile::Open(const std::filesystem::path& path) {
    m_strPath = path;
    m_nPosition = 0;
    m_nGranularity = kGranularity;
    const std::optional<std::uint64_t> size = platform::FileSize(path);
    m_nSize = size.value_or(0);
}

std::uint32_t CMappedFile::Read(std::span<std::uint8_t> buffer) {
    if (m_nPosition >= m_nSize) return 0;
    const std::uint64_t count =
        std::min<std::uint64_t>({buffer.size(), m_nSize - m_nPosition, UINT32_MAX});
    if (count == 0) return 0;
    std::optional<platform::File> file = platform::File::Open(m_strPath, platform::FileAccess::Read);
    if (!file) return 0;
    std::uint64_t done = 0;
    while (done < count) {
        const std::uint64_t piece = std::min(count - done, kWindowSize);
        const std::optional<std::size_t> got =
            file->ReadAt(m_nPosition + done, buffer.subspan(static_cast<std::size_t>(done), static_cast<std::size_t>(piece)));
        // A failed piece returns 0 and leaves the position unmoved, even when earlier pieces were
        // read.
        if (!got) return 0;
        done += *got;
        if (*got < piece) break;  // the file is shorter than recorded
    }
    m_nPosition += done;
    return static_cast<std::uint32_t>(done);
}

bool CMappedFile::Write(std::span<const std::uint8_t> buffer) {
    std::optional<platform::File> file = platform::File::Open(m_strPath, platform::FileAccess::CreateOrOpen);
    if (!file) return false;
    std::uint64_t done = 0;
    while (done < buffer.size()) {
        const std::uint64_t piece = std::min<std::uint64_t>(buffer.size() - done, kWindowSize);
        // A failed piece returns false without moving the position, though the earlier pieces are
        // already on disk.
        if (!file->WriteAt(m_nPosition + done,
                           buffer.subspan(static_cast<std::size_t>(done), static_cast<std::size_t>(piece))))
            return false;
        done += piece;
    }
    m_nPosition += done;
    m_nSize = std::max(m_nSize, m_nPosition);
    return true;
}

bool CMappedFile::Truncate(std::uint64_t length) {
    std::optional<platform::File> file = platform::File::Open(m_strPath, platform::FileAccess::CreateOrOpen);
    if (!file || !file->Truncate(length)) return false;
    m_nSize = length;
    return true;
}

}  // namespace engine
