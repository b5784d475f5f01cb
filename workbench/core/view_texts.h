#pragma once
// Boxes that more than one part of the preview shows.
#include <filesystem>

namespace workbench {

// A file that cannot be opened, read or written: its path in the text.
void ShowFileError(const std::filesystem::path& path);

}  // namespace workbench
