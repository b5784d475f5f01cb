#pragma once
// The workbench's process-wide state. Flags that the batch thread and the UI thread both touch
// are atomics; the rest belongs to the UI thread.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

namespace workbench {

// Paths and names (UTF-8 texts; the settings file as a path).
extern std::filesystem::path g_strIniPath;  // program folder + "Quarnel.ini"
extern std::string g_strExeDir;             // program folder with its trailing separator
extern std::string g_strGameDir;
extern std::string g_strStatusText;  // the picture-size pane of the status bar

// Language and the [TOOLSET] options of the settings file.
extern std::atomic<bool> g_bEnglish;
extern std::atomic<bool> g_bLogOut;
extern std::atomic<bool> g_bImportRaw;
extern std::atomic<std::uint32_t> g_nPackMode;  // 2 appends in place, 0 rewrites the data file

// What the commands may act on.
extern std::atomic<bool> g_bFileOpen;
extern std::atomic<bool> g_bFrameCmds;
extern std::atomic<bool> g_bCanSave;
extern std::atomic<bool> g_bCanRevert;
extern std::atomic<bool> g_bPackLoaded;
extern std::atomic<bool> g_bBusy;
// From the start of a batch until it is finished: the batch thread drives the view and reads the
// current pack, so every command of the panes, a file switch and closing are refused meanwhile.
extern std::atomic<bool> g_bBatchRunning;
extern bool g_bGamePathSet;  // a valid game folder was chosen by the Open command

// Back to the state at start-up (tests).
void ResetWorkbenchGlobals();

}  // namespace workbench
