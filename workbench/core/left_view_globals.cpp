/*
 * Forwards the tree's state and game-path settings calls to the workbench's globals and settings
 * functions, and holds no state of its own.
 */
#include "workbench/core/left_view_globals.h"

#include "platform/path_text.h"
#include "workbench/core/settings.h"
#include "workbench/core/workbench_globals.h"

namespace workbench {

// Busy also covers a running batch, through g_bBatchRunning.
bool GlobalLeftViewState::IsBusy() { return g_bBusy || g_bBatchRunning; }

void GlobalLeftViewState::SetProgramFolder(const std::string& folderWithSeparator) {
    g_strExeDir = folderWithSeparator;
}

void GlobalLeftViewState::SetGameFolder(const std::filesystem::path& folder) {
    g_strGameDir = platform::Utf8FromPath(folder);
}

void GlobalLeftViewState::ClearFileCommands() {
    g_bFileOpen = false;
    g_bFrameCmds = false;
}

std::string SettingsFileGamePath::ReadOpenCommandSettings() { return workbench::ReadOpenCommandSettings(); }

bool SettingsFileGamePath::StoreGamePath(const std::string& folder) {
    return workbench::StoreGamePath(folder);
}

}  // namespace workbench
