/*
 * Picks where a folder chooser opens: the last chosen folder, then the game folder, each only
 * while it still exists as a folder, else empty.
 */
#include "workbench/core/folder_chooser_start.h"

#include "platform/folders.h"
#include "platform/path_text.h"

namespace workbench {

std::filesystem::path FolderChooserStart(const std::filesystem::path& lastChosen,
                                         const std::string& gameFolder) {
    if (!lastChosen.empty() && platform::IsFolder(lastChosen)) return lastChosen;
    const std::filesystem::path game = platform::PathFromUtf8(gameFolder);
    if (!gameFolder.empty() && platform::IsFolder(game)) return game;
    return {};
}

}  // namespace workbench
