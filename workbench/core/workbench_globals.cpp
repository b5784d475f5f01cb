/*
 * Defines the workbench's shared paths, settings options and command-enable flags with their
 * start-up values. ResetWorkbenchGlobals returns each of them to those values. Paths and texts
 * start empty, every flag starts false, and the pack mode starts at 2, the append-in-place mode,
 * both at start-up and after a reset.
 */
#include "workbench/core/workbench_globals.h"

namespace workbench {

std::filesystem::path g_strIniPath;
std::string g_strExeDir;
std::string g_strGameDir;
std::string g_strStatusText;

std::atomic<bool> g_bEnglish{false};
std::atomic<bool> g_bLogOut{false};
std::atomic<bool> g_bImportRaw{false};
std::atomic<std::uint32_t> g_nPackMode{2};

std::atomic<bool> g_bFileOpen{false};
std::atomic<bool> g_bFrameCmds{false};
std::atomic<bool> g_bCanSave{false};
std::atomic<bool> g_bCanRevert{false};
std::atomic<bool> g_bPackLoaded{false};
std::atomic<bool> g_bBusy{false};
std::atomic<bool> g_bBatchRunning{false};
bool g_bGamePathSet = false;

void ResetWorkbenchGlobals() {
    g_strIniPath.clear();
    g_strExeDir.clear();
    g_strGameDir.clear();
    g_strStatusText.clear();
    g_bEnglish = false;
    g_bLogOut = false;
    g_bImportRaw = false;
    g_nPackMode = 2;
    g_bFileOpen = false;
    g_bFrameCmds = false;
    g_bCanSave = false;
    g_bCanRevert = false;
    g_bPackLoaded = false;
    g_bBusy = false;
    g_bBatchRunning = false;
    g_bGamePathSet = false;
}

}  // namespace workbench
