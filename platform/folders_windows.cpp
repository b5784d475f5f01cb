/*
 * Implements folder operations on Windows. Links (reparse points) are followed by opening them
 * with CreateFileW and FILE_FLAG_BACKUP_SEMANTICS, which also allows a folder to be opened.
 * Listings take attributes from FindFirstFileExW and follow nothing. Deletion goes depth first
 * through RemoveTree and DeleteEntry, clearing read-only attributes so a delete behaves as unlink
 * does on POSIX. Names cross between wide paths and UTF-8 strings through PathFromUtf8 and
 * Utf8FromPath.
 */
#include <windows.h>

#include <algorithm>

#include "platform/file_steps.h"
#include "platform/folders.h"
#include "platform/path_text.h"
#include "platform/tree_root.h"
#include "platform/win32_handle.h"

namespace platform {
namespace {

constexpr DWORD kNoAttributes = INVALID_FILE_ATTRIBUTES;

// The attributes of what `path` leads to, links followed (a link's own attributes otherwise).
DWORD FollowedAttributes(const std::filesystem::path& path) {
    // Access 0 asks for no read or write rights, only enough to query information. A missing path
    // or a link to nothing fails to open and gives kNoAttributes.
    const Win32Handle target(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!target || !::GetFileInformationByHandle(target.Get(), &information)) return kNoAttributes;
    return information.dwFileAttributes;
}

// Deletes one file or link; a read-only file goes too, as unlink lets it go on POSIX.
bool DeleteEntry(const std::filesystem::path& path, const FolderEntry& entry) {
    // RemoveDirectoryW on a link to a folder removes the link itself, not the folder it leads to.
    if (entry.isFolder) return ::RemoveDirectoryW(path.c_str()) != 0;  // a link to a folder
    // The result is not checked: if the attribute stays, DeleteFileW fails and reports it.
    ClearReadOnly(path);
    return ::DeleteFileW(path.c_str()) != 0;
}

bool RemoveTree(const std::filesystem::path& folder) {
    bool ok = true;
    for (const FolderEntry& entry : ListFolder(folder)) {
        // Entry names are UTF-8 and must be turned back into a wide path before joining.
        const std::filesystem::path child = folder / PathFromUtf8(entry.name);
        // A folder link goes to DeleteEntry, never into RemoveTree, so the walk never goes through
        // a link.
        if (entry.isFolder && !entry.isLink) {
            ok = RemoveTree(child) && ok;
        } else {
            ok = DeleteEntry(child, entry) && ok;
        }
    }
    // The folder can be removed only once it is empty. A failure below still leaves ok false even
    // if this succeeds.
    return (::RemoveDirectoryW(folder.c_str()) != 0) && ok;
}

}  // namespace

bool IsRegularFile(const std::filesystem::path& path) {
    const DWORD attributes = FollowedAttributes(path);
    return attributes != kNoAttributes && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsFolder(const std::filesystem::path& path) {
    const DWORD attributes = FollowedAttributes(path);
    return attributes != kNoAttributes && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool RemoveFile(const std::filesystem::path& path) {
    CountFileStep();
    return ::DeleteFileW(path.c_str()) != 0;
}

bool RenameReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    CountFileStep();
    // MOVEFILE_REPLACE_EXISTING lets `to` be overwritten. MOVEFILE_WRITE_THROUGH returns only once
    // the move is on disk, which is why FlushFolder has nothing to flush.
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// Renames were written through by RenameReplacing; there is nothing left to flush.
bool FlushFolder(const std::filesystem::path& folder) {
    CountFileStep();
    // A step is still counted, and a path that is not a folder gives false, as the failing open
    // does on POSIX.
    return IsFolder(folder);
}

bool ClearReadOnly(const std::filesystem::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == kNoAttributes) return false;
    if ((attributes & FILE_ATTRIBUTE_READONLY) == 0) return true;
    // Only the read-only bit is cleared; the other attributes are written back unchanged.
    return ::SetFileAttributesW(path.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY}) != 0;
}

std::vector<FolderEntry> ListFolder(const std::filesystem::path& folder) {
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAW found{};
    const std::filesystem::path pattern = folder / L"*";
    // FindExInfoBasic leaves out the short 8.3 name, which nothing here reads.
    const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                             nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return entries;
    do {
        const std::wstring name = found.cFileName;
        // The "*" pattern also matches "." and "..", which are not entries of the folder.
        if (name == L"." || name == L"..") continue;
        FolderEntry entry;
        entry.name = Utf8FromPath(std::filesystem::path(name));
        // The bits are the entry's own as listed: a reparse point counts as a link, and its
        // directory bit is not followed.
        entry.isLink = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        entry.isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entries.push_back(std::move(entry));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    // The search gives no order these callers can rely on, so entries are sorted by their UTF-8
    // bytes, as on POSIX.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

void VisitFolderFiles(const std::filesystem::path& folder,
                      const std::function<void(std::string_view)>& visit) {
    const std::wstring pattern = (folder / L"*").wstring();
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                             nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        // "." and ".." carry the directory bit, so they never count as regular files.
        bool regular = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        // A link: what it points at decides, and a link to nothing is no file.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            const DWORD target = ::GetFileAttributesW((folder / found.cFileName).c_str());
            regular = target != kNoAttributes && (target & FILE_ATTRIBUTE_DIRECTORY) == 0;
        }
        // The wide name is turned to UTF-8 for the callback, as VisitFolderFiles promises.
        if (regular) visit(Utf8FromPath(std::filesystem::path(found.cFileName)));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

bool DeleteFolderTree(const std::filesystem::path& folder) {
    if (!IsDeletableTreeRoot(folder)) return false;
    // GetFileAttributesW reads the root's own attributes, so a link at the root is recognised as a
    // link.
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes == kNoAttributes) return true;  // nothing there
    const bool isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // For a link at the root only the link is deleted. isFolder picks RemoveDirectoryW or
    // DeleteFileW in DeleteEntry.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return DeleteEntry(folder, FolderEntry{{}, isFolder, true});
    // A root that is a plain file is refused.
    if (!isFolder) return false;
    return RemoveTree(folder);
}

}  // namespace platform
