/*
 * Recognizes a game folder by scanning its entries for the game executable's name, ignoring letter
 * case and stopping at the first match.
 */
#include "workbench/core/game_executable.h"

#include "platform/ascii_case.h"
#include "platform/folders.h"

namespace workbench {

bool IsGameFolder(const std::filesystem::path& folder) {
    if (folder.empty()) return false;
    for (const platform::FolderEntry& entry : platform::ListFolder(folder))
        if (platform::EqualsIgnoringAsciiCase(entry.name, kGameExecutableName)) return true;
    return false;
}

}  // namespace workbench
