#pragma once
// Whether the main window may close now. While g_bBusy is raised (a save rewriting the data
// file, a batch on its own thread) ending the process would leave the archive half-written.
#include <functional>

namespace workbench {

// False, after telling the user why, while the workbench is busy; true otherwise.
bool MainWindowMayClose();

// Saves the edits of the open file; true when the data file holds them all.
using SaveEditsForClose = std::function<bool()>;

// As above, and with unsaved edits (save enabled) the user is asked first: save (the window
// closes only when `saveEdits` succeeded), discard (closes, nothing is written) or cancel.
bool MainWindowMayClose(const SaveEditsForClose& saveEdits);

}  // namespace workbench
