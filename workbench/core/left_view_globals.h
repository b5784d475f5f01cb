#pragma once
// The tree's view of the application: the workbench's globals and its settings file.
#include "workbench/core/left_view_peers.h"

namespace workbench {

class GlobalLeftViewState final : public LeftViewState {
public:
    bool IsBusy() override;
    void SetProgramFolder(const std::string& folderWithSeparator) override;
    void SetGameFolder(const std::filesystem::path& folder) override;
    void ClearFileCommands() override;
};

class SettingsFileGamePath final : public GamePathSettings {
public:
    std::string ReadOpenCommandSettings() override;
    bool StoreGamePath(const std::string& folder) override;
};

}  // namespace workbench
