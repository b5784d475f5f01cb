#pragma once
// The game's executable: the file that marks a game folder and the process the guard looks for.
#include <filesystem>
#include <string_view>

namespace workbench {

inline constexpr std::string_view kGameExecutableName = "GRV.exe";

// True when `folder` holds an entry named "GRV.exe" in any letter case. An empty path is never
// a game folder: it would otherwise mean the root of the file system.
bool IsGameFolder(const std::filesystem::path& folder);

}  // namespace workbench
