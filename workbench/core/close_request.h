#pragma once
// Whether the main window may close now. While g_bBusy is raised (a save rewriting the data
// file, a batch on its own thread) ending the process would leave the archive half-written.
namespace workbench {

// False, after telling the user why, while the workbench is busy; true otherwise.
bool MainWindowMayClose();

}  // namespace workbench
