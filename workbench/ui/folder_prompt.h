#pragma once
// The folder chooser of the game-folder, folder-conversion and batch commands: the toolkit's
// folder dialog, opened at the folder chosen last, else at the game folder.
#include "workbench/core/left_view_peers.h"

namespace workbench {

class DirDialogFolderPrompt final : public FolderPrompt {
  public:
    std::filesystem::path ChooseFolder(const std::string& title) override;
    std::optional<std::filesystem::path> ChooseFolderUnlessCancelled(const std::string& title) override;

  private:
    std::filesystem::path m_lastChosen;
};

}  // namespace workbench
