#include "workbench/core/game_executable.h"

#include "platform/folders.h"
#include "workbench/core/ascii_case.h"

namespace workbench {

bool IsGameFolder(const std::filesystem::path& folder) {
    if (folder.empty()) return false;
    for (const platform::FolderEntry& entry : platform::ListFolder(folder))
        if (EqualsIgnoringAsciiCase(entry.name, kGameExecutableName)) return true;
    return false;
}

}  // namespace workbench
