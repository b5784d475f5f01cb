/*
 * Reads whole files and replaces them through a side file, the target's name with ".new~"
 * appended, which is written and then renamed over the target. The Atomically variants flush the
 * side file first and the folder after the rename; ReplaceFileUnflushed flushes neither.
 */
#include "platform/atomic_file.h"

#include "platform/file.h"
#include "platform/folders.h"

namespace platform {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
    std::optional<File> file = File::Open(path, FileAccess::Read);
    if (!file) return std::nullopt;
    const std::optional<std::uint64_t> size = file->Size();
    // A size beyond SIZE_MAX cannot be held in a vector.
    if (!size || *size > SIZE_MAX) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*size));
    const std::optional<std::size_t> got = file->ReadAt(0, bytes);
    // A short read counts as a failure, not as a shorter file.
    if (!got || *got != bytes.size()) return std::nullopt;
    return bytes;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

std::filesystem::path SideFileFor(const std::filesystem::path& target) {
    std::filesystem::path side = target;
    side += ".new~";
    return side;
}

bool ReplaceFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    return ReplaceFileAtomicallyWith(target, [bytes](File& file) { return file.WriteAt(0, bytes); });
}

bool ReplaceFileAtomicallyWith(const std::filesystem::path& target, const std::function<bool(File&)>& write) {
    const std::filesystem::path side = SideFileFor(target);
    bool ok = false;
    {
        std::optional<File> file = File::Open(side, FileAccess::CreateEmpty);
        // Short-circuit order: write runs only on an open file, and the flush only after a full
        // write.
        ok = file && write(*file) && file->Flush();
    }
    ok = ok && RenameReplacing(side, target);
    // Any failure up to the rename removes the side file and leaves the target as it was.
    if (!ok) {
        RemoveFile(side);
        return false;
    }
    return FlushFolder(FolderOf(target));
}

bool ReplaceFileUnflushed(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    const std::filesystem::path side = SideFileFor(target);
    bool ok = false;
    {
        std::optional<File> file = File::Open(side, FileAccess::CreateEmpty);
        ok = file && file->WriteAt(0, bytes);
    }
    ok = ok && RenameReplacing(side, target);
    if (!ok) RemoveFile(side);
    return ok;
}

}  // namespace platform
