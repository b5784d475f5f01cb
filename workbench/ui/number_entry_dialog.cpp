/*
 * Provides the dialog that asks the go-to commands for a number, built from the dialog definition
 * in the resources, together with the prompt that shows it. The prompt returns the edit's raw text
 * and does not parse it.
 */
#include "workbench/ui/number_entry_dialog.h"

#include <wx/textctrl.h>

#include "resources/resource_ids.h"
#include "workbench/core/resource_selection.h"
#include "workbench/ui/resource_builder.h"
#include "workbench/ui/wx_text.h"

namespace workbench {
namespace {

// Prefers the active resource set's dialog; when it lacks one, the program's own set is used.
const resources::DialogDef& NumberEntryDefinition() {
    const resources::DialogDef* found =
        resources::FindDialog(ActiveResources(), resources::dialog::kNumberEntry);
    return found ? *found : *resources::FindDialog(ProgramResources(), resources::dialog::kNumberEntry);
}

}  // namespace

CSELPICDlg::CSELPICDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, ToWx(NumberEntryDefinition().title), wxDefaultPosition, wxDefaultSize,
               DialogStyleFor(NumberEntryDefinition())) {
    BuildDialogControls(*this, NumberEntryDefinition(), {});
    // Set here rather than when the dialog is shown, so the text is there however it is run.
    if (wxTextCtrl* edit = NumberEdit()) {
        // Starts at "1", all of it selected, so that typing a number replaces it rather than
        // adding to it.
        edit->ChangeValue("1");
        edit->SelectAll();
        edit->SetFocus();
    }
    CentreOnParent();
}

// Null when the definition has no control with that id or the control is not a text edit.
wxTextCtrl* CSELPICDlg::NumberEdit() const {
    return dynamic_cast<wxTextCtrl*>(FindWindow(resources::control::kNumber));
}

std::optional<std::string> NumberEntryPrompt::AskNumber() {
    CSELPICDlg dialog(m_owner);
    // Any close other than OK, such as Cancel or the close button, gives nullopt; an OK with no
    // edit gives an empty string.
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    const wxTextCtrl* edit = dialog.NumberEdit();
    return edit ? FromWx(edit->GetValue()) : std::string();
}

}  // namespace workbench
