#pragma once
// The file tree of a game folder as plain data: which files and folders show, in which order,
// under which labels. The tree window only displays it.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace workbench {

enum class TreeItemKind { Root, Folder, DataFile };

struct TreeItem {
    std::size_t parent = 0;  // index of the parent item; the root names itself
    TreeItemKind kind = TreeItemKind::Root;
    std::string label;  // UTF-8, as displayed
    // The file or folder the item stands for; the root stands for the game folder. Kept whole,
    // so an item opens the right file at any depth.
    std::filesystem::path fullPath;
};

// Item 0 is the root; every item comes after its parent, and siblings come in display order.
// Every item with children is shown expanded.
struct FileTree {
    std::vector<TreeItem> items;
};

// The data files the tree lists: "LINKDATA.IDX" (exactly), and every name whose last four
// characters, lower-cased, are ".bin" or ".g1l" — except "LINKDATA.BIN" (exactly), whose
// records are reached through the index.
bool IsListedDataFile(std::string_view name);

// The root labelled `rootLabel` and, below it, the listed files of `gameFolder` and all its
// sub-folders; a folder shows only when a listed file lies somewhere below it. Symbolic links
// are neither listed nor followed.
FileTree ScanGameFolder(const std::filesystem::path& gameFolder, const std::string& rootLabel);

}  // namespace workbench
