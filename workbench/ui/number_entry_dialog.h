#pragma once
// The number entry of the go-to commands: dialog 315 ("输入数值") with its edit 1000.
#include <wx/dialog.h>

#include "workbench/core/preview_peers.h"

class wxTextCtrl;

namespace workbench {

class CSELPICDlg : public wxDialog {
  public:
    explicit CSELPICDlg(wxWindow* parent);

    wxTextCtrl* NumberEdit() const;
};

class NumberEntryPrompt final : public NumberPrompt {
  public:
    explicit NumberEntryPrompt(wxWindow* owner) : m_owner(owner) {}

    std::optional<std::string> AskNumber() override;

  private:
    wxWindow* m_owner;
};

}  // namespace workbench
