#pragma once
// The tree's view of the application state: the workbench's globals.
#include "workbench/core/left_view_peers.h"

namespace workbench {

class GlobalLeftViewState final : public LeftViewState {
  public:
    bool IsBusy() override;
    void RaiseToolsetOption(ToolsetOption option) override;
    void SetProgramFolder(const std::string& folderWithSeparator) override;
    void SetGameFolder(const std::filesystem::path& folder) override;
    void SetSelectedFile(const std::string& name, const std::filesystem::path& path) override;
    void ClearFileCommands() override;
};

}  // namespace workbench
