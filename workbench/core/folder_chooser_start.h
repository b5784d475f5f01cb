#pragma once
// Where the folder choosers open. Without a folder to start from the toolkit opens at "Recent",
// where a typed path cannot be confirmed; so they start at a real folder whenever there is one.
#include <filesystem>
#include <string>

namespace workbench {

// The folder chosen last in this run while it is still a folder, else the game folder while it
// is one, else empty (the toolkit's own choice).
std::filesystem::path FolderChooserStart(const std::filesystem::path& lastChosen,
                                         const std::string& gameFolder);

}  // namespace workbench
