#pragma once
// Folder and attribute operations on the file system.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

bool IsRegularFile(const std::filesystem::path& path);  // follows links
bool IsFolder(const std::filesystem::path& path);       // follows links
bool CreateFolders(const std::filesystem::path& folder);
bool RemoveFile(const std::filesystem::path& path);
// Moves `from` over `to` in one step: `to` is either the old or the new file, never missing.
bool RenameReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
// Puts the folder's entries on the disk, so that a rename or a new file in it survives a crash
// (fsync of the folder on POSIX; Windows writes renames through and has nothing to do).
bool FlushFolder(const std::filesystem::path& folder);
// Lets the file be written again (the read-only attribute; on POSIX the owner's write bit).
bool ClearReadOnly(const std::filesystem::path& path);

struct FolderEntry {
    std::string name;  // UTF-8
    bool isFolder = false;
    bool isLink = false;  // a symbolic link (or reparse point); never followed by a listing
};
// The entries of `folder` (without "." and ".."), sorted by name; empty when it cannot be read.
std::vector<FolderEntry> ListFolder(const std::filesystem::path& folder);
// Calls `visit` with the name (UTF-8) of each entry of `folder` that is a regular file, itself
// or through a link; a link to a folder or to anything else, and a link to nothing, are left
// out. In no particular order; nothing when the folder cannot be read. A regular file costs no
// call beyond the listing itself, so folders of tens of thousands of files list quickly.
void VisitFolderFiles(const std::filesystem::path& folder,
                      const std::function<void(std::string_view)>& visit);

// Deletes everything below `folder`, then `folder` itself. Links are deleted, never followed.
// An empty, relative or root path is refused (false); a missing folder is not an error.
bool DeleteFolderTree(const std::filesystem::path& folder);

}  // namespace platform
