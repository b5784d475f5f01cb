#pragma once
// The paths DeleteFolderTree refuses on every platform: empty, relative, or a root.
#include <filesystem>

namespace platform {

inline bool IsDeletableTreeRoot(const std::filesystem::path& folder) {
    if (folder.empty() || folder.is_relative()) return false;
    const std::filesystem::path normal = folder.lexically_normal();
    return !(normal == normal.root_path() || normal.relative_path().empty() ||
             (!normal.has_filename() && normal.parent_path() == normal.root_path()));
}

}  // namespace platform
