#pragma once
// The About box, built from dialog 100 of the active resource set.
#include <wx/dialog.h>

namespace workbench {

class CAboutDlg : public wxDialog {
public:
    explicit CAboutDlg(wxWindow* parent);
};

}  // namespace workbench
