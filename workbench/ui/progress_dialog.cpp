/*
 * Implements the progress window on a modeless wxDialog built from the progress template. Every
 * setter and ShowCentred go through Created, so whichever is called first builds the window; Hide
 * does nothing before then. Button presses, close requests and Escape are passed to the attached
 * CPROGRESSDlg and ignored while none is attached. The window lives until this object is
 * destroyed.
 */
#include "workbench/ui/progress_dialog.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

#include <limits>

#include "resources/resource_ids.h"
#include "workbench/core/resource_selection.h"
#include "workbench/ui/resource_builder.h"
#include "workbench/ui/wx_text.h"

namespace workbench {
namespace {

const resources::DialogDef& ProgressDefinition() {
    const resources::DialogDef* found =
        resources::FindDialog(ActiveResources(), resources::dialog::kProgress);
    // When the active set lacks the template, the program's set is expected to have it: its lookup
    // is dereferenced without a check.
    return found ? *found : *resources::FindDialog(ProgramResources(), resources::dialog::kProgress);
}

int GaugeValue(std::uint32_t value) {
    // Clamps to the gauge's int: with a 32-bit int, 3,000,000,000 becomes 2,147,483,647.
    return static_cast<int>(std::min<std::uint32_t>(value, std::numeric_limits<int>::max()));
}

}  // namespace

ProgressDialogWindow::~ProgressDialogWindow() {
    // Destroy, as for any top-level window, rather than delete.
    if (m_window) m_window->Destroy();
}

wxDialog& ProgressDialogWindow::Created() {
    if (m_window) return *m_window;
    // Owned by the main window, so it never outlives it; the template gives it no close box.
    m_window = new wxDialog(m_owner, wxID_ANY, ToWx(ProgressDefinition().title), wxDefaultPosition,
                            wxDefaultSize, DialogStyleFor(ProgressDefinition()));
    // No link-address function: the template's controls get none.
    BuildDialogControls(*m_window, ProgressDefinition(), {});
    m_window->Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (m_dialog) m_dialog->OnOK();
        },
        wxID_OK);
    m_window->Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (m_dialog) m_dialog->OnBnClickedCancel();
        },
        wxID_CANCEL);
    // The window stays for the next batch: a close drops a batch that is only prepared, and
    // otherwise only the end of the batch hides it.
    m_window->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // Vetoed so the window is kept for reuse; the dialog's rules decide what the close means.
        if (event.CanVeto()) event.Veto();
        if (m_dialog) m_dialog->OnClose();
    });
    // The toolkit would press the start button for Escape when abort is disabled.
    m_window->SetEscapeId(wxID_NONE);
    m_window->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // Keys other than Escape go on to their normal handling.
        if (event.GetKeyCode() != WXK_ESCAPE) {
            event.Skip();
            return;
        }
        // Escape is consumed, so no default action follows it.
        if (m_dialog) m_dialog->OnEscape();
    });
    return *m_window;
}

void ProgressDialogWindow::ShowCentred() {
    wxDialog& window = Created();
    window.Show();
    window.Centre();
    window.Raise();
}

void ProgressDialogWindow::Hide() {
    // Does not create the window, unlike the other calls.
    if (m_window) m_window->Hide();
}

void ProgressDialogWindow::SetText(const std::string& text) {
    // Looked up by control id; a control that is missing or not a static text is ignored.
    if (auto* label = dynamic_cast<wxStaticText*>(Created().FindWindow(resources::control::kProgressText)))
        label->SetLabel(ToWx(text));
}

void ProgressDialogWindow::EnableStart(bool enabled) {
    if (wxWindow* button = Created().FindWindow(wxID_OK)) button->Enable(enabled);
}

void ProgressDialogWindow::EnableAbort(bool enabled) {
    if (wxWindow* button = Created().FindWindow(wxID_CANCEL)) button->Enable(enabled);
}

void ProgressDialogWindow::SetBarRange(std::uint32_t upper) {
    if (auto* bar = dynamic_cast<wxGauge*>(Created().FindWindow(resources::control::kProgressBar)))
        bar->SetRange(std::max(GaugeValue(upper), 1));
}

void ProgressDialogWindow::SetBarPosition(std::uint32_t position) {
    if (auto* bar = dynamic_cast<wxGauge*>(Created().FindWindow(resources::control::kProgressBar)))
        bar->SetValue(std::min(GaugeValue(position), bar->GetRange()));
}

}  // namespace workbench
