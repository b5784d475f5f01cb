#pragma once
// Which window owns a box or dialog opened now. A window kept above the others (the progress
// window of a batch) would hide one owned by any other window, and the batch would look hung:
// while such a window is shown, it owns every new box and dialog.
class wxWindow;

namespace workbench {

// The shown window kept on top, else `usual` (which may be null: no owner).
wxWindow* OwnerForNewWindow(wxWindow* usual);

}  // namespace workbench
