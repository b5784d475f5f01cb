/*
 * Builds a FileTree depth-first. ScanGameFolder puts the root at index 0. ScanFolder appends each
 * sorted entry after its parent and finishes a sub-folder before moving to the next sibling. A
 * folder item is pushed before its contents are known, and it is cut off again when nothing listed
 * turned up below it. Empty branches therefore leave no item, and every item still comes after its
 * parent.
 */
#include "workbench/core/tree_listing.h"

#include <algorithm>

#include "platform/ascii_case.h"
#include "platform/folders.h"
#include "platform/path_text.h"

namespace workbench {
namespace {

// The order a Windows file system lists names in: letter case ignored, then byte order.
bool ListsBefore(const platform::FolderEntry& left, const platform::FolderEntry& right) {
    // Only ASCII letters are folded. For example, "abc" comes before "ABD", and "A" (0x41) comes
    // before "a" (0x61) by the byte order tie-break.
    const auto byUpper = [](char a, char b) { return platform::UpperAscii(a) < platform::UpperAscii(b); };
    if (std::lexicographical_compare(left.name.begin(), left.name.end(), right.name.begin(), right.name.end(),
                                     byUpper))
        return true;
    if (std::lexicographical_compare(right.name.begin(), right.name.end(), left.name.begin(), left.name.end(),
                                     byUpper))
        return false;
    return left.name < right.name;
}

// Adds the listed files below `folder` as children of item `parent`; true when it added one.
bool ScanFolder(const std::filesystem::path& folder, std::size_t parent, FileTree& tree) {
    std::vector<platform::FolderEntry> entries = platform::ListFolder(folder);
    std::sort(entries.begin(), entries.end(), ListsBefore);
    bool listedAny = false;
    for (const platform::FolderEntry& entry : entries) {
        // Links are skipped before the folder test, so a linked folder is never scanned.
        if (entry.isLink) continue;
        const std::filesystem::path path = folder / platform::PathFromUtf8(entry.name);
        if (entry.isFolder) {
            const std::size_t index = tree.items.size();
            tree.items.push_back({parent, TreeItemKind::Folder, entry.name, path});
            if (ScanFolder(path, index, tree))
                listedAny = true;
            else
                tree.items.resize(index);
        } else if (IsListedDataFile(entry.name)) {
            tree.items.push_back({parent, TreeItemKind::DataFile, entry.name, path});
            listedAny = true;
        }
    }
    return listedAny;
}

}  // namespace

bool IsListedDataFile(std::string_view name) {
    // This test is case-sensitive, so "linkdata.bin" is still listed by its ending.
    if (name == "LINKDATA.BIN") return false;
    if (name == "LINKDATA.IDX") return true;
    // Names of four characters or fewer are compared whole. For example, ".BIN" is listed and
    // "a.bi" is not.
    std::string ending(name.substr(name.size() > 4 ? name.size() - 4 : 0));
    std::transform(ending.begin(), ending.end(), ending.begin(), platform::LowerAscii);
    return ending == ".bin" || ending == ".g1l";
}

FileTree ScanGameFolder(const std::filesystem::path& gameFolder, const std::string& rootLabel) {
    FileTree tree;
    tree.items.push_back({0, TreeItemKind::Root, rootLabel, gameFolder});
    // The root is returned even when nothing is listed. Its parent index 0 is itself.
    ScanFolder(gameFolder, 0, tree);
    return tree;
}

}  // namespace workbench
