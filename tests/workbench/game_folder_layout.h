#pragma once
// Builds a game folder from short descriptions ("a/b/x.bin" a file, "a/empty/" a folder) and
// draws a file tree as indented lines, so that tests compare whole trees at a glance.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "workbench/core/tree_listing.h"

namespace testsupport {

inline void BuildLayout(const std::filesystem::path& root, const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        const std::filesystem::path path = root / entry;
        if (!entry.empty() && entry.back() == '/') {
            std::filesystem::create_directories(path);
        } else {
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << "x";
        }
    }
}

// One line per item: two blanks per level, folders with a trailing "/".
inline std::vector<std::string> DrawTree(const workbench::FileTree& tree) {
    std::vector<std::string> lines;
    std::vector<std::size_t> depth(tree.items.size(), 0);
    for (std::size_t index = 0; index < tree.items.size(); ++index) {
        const workbench::TreeItem& item = tree.items[index];
        if (index > 0) depth[index] = depth[item.parent] + 1;
        std::string line(2 * depth[index], ' ');
        line += item.label;
        if (item.kind == workbench::TreeItemKind::Folder) line += '/';
        lines.push_back(line);
    }
    return lines;
}

}  // namespace testsupport
