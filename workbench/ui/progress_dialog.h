#pragma once
// The window of the progress dialog 333: modeless, created on first use and then only shown and
// hidden, with no close box. Its buttons run the rules of CPROGRESSDlg.
#include <wx/dialog.h>

#include "workbench/core/progress_dialog_core.h"

class wxGauge;
class wxStaticText;

namespace workbench {

class ProgressDialogWindow final : public ProgressWindow {
  public:
    explicit ProgressDialogWindow(wxWindow* owner) : m_owner(owner) {}
    ~ProgressDialogWindow() override;

    // The dialog whose buttons the window's buttons press; set before the first show.
    void Attach(CPROGRESSDlg& dialog) { m_dialog = &dialog; }

    void ShowCentred() override;
    void Hide() override;
    void SetText(const std::string& text) override;
    void EnableStart(bool enabled) override;
    void EnableAbort(bool enabled) override;
    void SetBarRange(std::uint32_t upper) override;
    void SetBarPosition(std::uint32_t position) override;

    // Null until the first show.
    wxDialog* Window() const { return m_window; }

  private:
    wxDialog& Created();

    wxWindow* m_owner;
    CPROGRESSDlg* m_dialog = nullptr;
    wxDialog* m_window = nullptr;
};

}  // namespace workbench
