/*
 * Refuses an empty path here and leaves every other check, and the deletion, to the platform.
 */
#include "engine/folder_tree.h"

#include "platform/folders.h"
#include "platform/path_text.h"

namespace engine {

bool DeleteFolderTree(std::string_view folder) {
    if (folder.empty()) return false;
    return platform::DeleteFolderTree(platform::PathFromUtf8(folder));
}

}  // namespace engine
