#pragma once
// The folder chooser of the game-folder commands: the toolkit's folder dialog.
#include "workbench/core/left_view_peers.h"

namespace workbench {

class DirDialogFolderPrompt final : public FolderPrompt {
  public:
    std::filesystem::path ChooseFolder(const std::string& title) override;
    std::optional<std::filesystem::path> ChooseFolderUnlessCancelled(const std::string& title) override;
};

}  // namespace workbench
