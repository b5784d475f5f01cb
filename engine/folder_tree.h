#pragma once
#include <string_view>

namespace engine {

// Deletes every file and sub-folder below `folder`, then the folder itself, never following a
// link. A missing folder is no error; an empty, relative or root path is refused (false).
bool DeleteFolderTree(std::string_view folder);

}  // namespace engine
