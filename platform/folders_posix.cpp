/*
 * Implements folder operations on POSIX with stat, lstat and dirent. ListFolder checks each entry
 * with lstat, so links are marked and not followed, then uses stat to learn whether a link leads
 * to a folder. VisitFolderFiles trusts d_type and calls fstatat only for links or unknown kinds.
 * DeleteFolderTree checks the root with IsDeletableTreeRoot, then removes the tree depth first
 * through RemoveTree, which walks ListFolder results.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/file_steps.h"
#include "platform/folders.h"
#include "platform/tree_root.h"

namespace platform {
namespace {

// rmdir removes only an empty folder, so every child goes first. A failure is kept in ok without
// stopping the walk, so as much as possible is removed. The call stands before `&& ok`, so an
// earlier failure never skips it.
bool RemoveTree(const std::filesystem::path& folder) {
    bool ok = true;
    for (const FolderEntry& entry : ListFolder(folder)) {
        const std::filesystem::path child = folder / entry.name;
        // A link to a folder has isFolder set but is unlinked, never entered, so the walk never
        // goes through a link.
        if (entry.isFolder && !entry.isLink) {
            ok = RemoveTree(child) && ok;
        } else {
            ok = (::unlink(child.c_str()) == 0) && ok;
        }
    }
    return (::rmdir(folder.c_str()) == 0) && ok;
}

}  // namespace

bool IsRegularFile(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsFolder(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool RemoveFile(const std::filesystem::path& path) {
    CountFileStep();
    return ::unlink(path.c_str()) == 0;
}

bool RenameReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    CountFileStep();
    // std::rename replaces an existing `to` in one step on POSIX.
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool FlushFolder(const std::filesystem::path& folder) {
    CountFileStep();
    // O_DIRECTORY makes open fail unless the path is a folder.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool flushed = ::fsync(fd) == 0;
    // The descriptor is closed even when fsync failed, and either failure gives false.
    return (::close(fd) == 0) && flushed;
}

bool ClearReadOnly(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    // A file the owner can already write needs no change. Otherwise only the owner's write bit is
    // added and the other mode bits are kept.
    if (info.st_mode & S_IWUSR) return true;
    return ::chmod(path.c_str(), info.st_mode | S_IWUSR) == 0;
}

std::vector<FolderEntry> ListFolder(const std::filesystem::path& folder) {
    std::vector<FolderEntry> entries;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return entries;
    while (const dirent* item = ::readdir(dir)) {
        const std::string name = item->d_name;
        if (name == "." || name == "..") continue;
        struct stat info {};
        // An entry that vanished between readdir and lstat is skipped.
        if (::lstat((folder / name).c_str(), &info) != 0) continue;
        FolderEntry entry;
        entry.name = name;
        entry.isLink = S_ISLNK(info.st_mode);
        entry.isFolder = S_ISDIR(info.st_mode);
        if (entry.isLink) {
            struct stat target {};
            // A link to nothing fails stat and so is not a folder.
            entry.isFolder = ::stat((folder / name).c_str(), &target) == 0 && S_ISDIR(target.st_mode);
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    // readdir gives no particular order, so sorting by bytes gives callers a fixed order.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

void VisitFolderFiles(const std::filesystem::path& folder,
                      const std::function<void(std::string_view)>& visit) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* item = ::readdir(dir)) {
        bool regular = item->d_type == DT_REG;
        // A link, or a file system that does not give the kind: ask, following the link.
        if (item->d_type == DT_LNK || item->d_type == DT_UNKNOWN) {
            struct stat target {};
            // Flag 0 makes fstatat follow the link, resolved against the open folder. A link to
            // nothing fails and is not a file.
            regular = ::fstatat(::dirfd(dir), item->d_name, &target, 0) == 0 && S_ISREG(target.st_mode);
        }
        if (regular) visit(item->d_name);
    }
    ::closedir(dir);
}

bool DeleteFolderTree(const std::filesystem::path& folder) {
    if (!IsDeletableTreeRoot(folder)) return false;
    struct stat info {};
    // lstat sees a link at the root as a link, so only the link is removed and its target is left
    // alone.
    if (::lstat(folder.c_str(), &info) != 0) return true;  // nothing there
    if (S_ISLNK(info.st_mode)) return ::unlink(folder.c_str()) == 0;
    // A root that is a plain file is refused.
    if (!S_ISDIR(info.st_mode)) return false;
    return RemoveTree(folder);
}

}  // namespace platform
