/*
 * Builds the batch import and export parameter dialogs from their resource definitions. Their OK
 * buttons go through AcceptImportDialog and AcceptExportDialog, which fill the caller's
 * BatchParameters. The shared base reads the kind radios and the edit fields by control id, and
 * its browse button fills the folder field from the folder prompt. ParameterDialogPrompts creates
 * one dialog per request, runs it modally and reports whether it ended with OK.
 */
#include "workbench/ui/batch_parameter_dialogs.h"

#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "platform/path_text.h"
#include "resources/resource_ids.h"
#include "workbench/core/resource_selection.h"
#include "workbench/ui/resource_builder.h"
#include "workbench/ui/wx_text.h"

namespace workbench {
namespace {

namespace ctl = resources::control;

// Falls back to the program's own resources when the active set lacks this dialog.
const resources::DialogDef& DefinitionOf(std::uint32_t id) {
    const resources::DialogDef* found = resources::FindDialog(ActiveResources(), id);
    return found ? *found : *resources::FindDialog(ProgramResources(), id);
}

// SelectedKinds indexes this array by KindRadios slot, so it needs one id for every slot, in slot
// order.
constexpr std::int32_t kKindRadioIds[] = {ctl::kKindPictures, ctl::kKindSounds, ctl::kKindDataBlocks,
                                          ctl::kKindModels};

}  // namespace

BatchParameterDialog::BatchParameterDialog(wxWindow* parent, std::uint32_t dialogId, FolderPrompt& folders,
                                           std::string browseTitle, BatchParameters& parameters)
    : wxDialog(parent, wxID_ANY, ToWx(DefinitionOf(dialogId).title), wxDefaultPosition, wxDefaultSize,
               DialogStyleFor(DefinitionOf(dialogId))),
      m_parameters(parameters),
      m_folders(folders),
      m_browseTitle(std::move(browseTitle)) {
    BuildDialogControls(*this, DefinitionOf(dialogId), {});
    // Pictures first, whatever was chosen last time; the folder starts empty.
    if (auto* pictures = dynamic_cast<wxRadioButton*>(FindWindow(ctl::kKindPictures)))
        pictures->SetValue(true);
    SetEditText(ctl::kFolder, "");
    Bind(wxEVT_BUTTON, &BatchParameterDialog::OnBrowse, this, ctl::kBrowseFolder);
    CentreOnParent();
}

// A radio that is missing from the dialog reads as not selected.
KindRadios BatchParameterDialog::SelectedKinds() const {
    KindRadios kinds{};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const auto* radio = dynamic_cast<const wxRadioButton*>(FindWindow(kKindRadioIds[i]));
        kinds[i] = radio != nullptr && radio->GetValue();
    }
    return kinds;
}

std::string BatchParameterDialog::FolderText() const { return EditText(ctl::kFolder); }

// A missing control, or one that is not a text edit, gives an empty string.
std::string BatchParameterDialog::EditText(std::int32_t control) const {
    const auto* edit = dynamic_cast<const wxTextCtrl*>(FindWindow(control));
    return edit ? FromWx(edit->GetValue()) : std::string();
}

// ChangeValue sets the text without raising a text event, so the digit filter's text handler does
// not run for these texts.
void BatchParameterDialog::SetEditText(std::int32_t control, const std::string& text) {
    if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(control))) edit->ChangeValue(ToWx(text));
}

void BatchParameterDialog::OnBrowse(wxCommandEvent&) {
    // A cancelled folder dialog empties the field.
    SetEditText(ctl::kFolder, platform::Utf8FromPath(m_folders.ChooseFolder(m_browseTitle)));
}

CMIMPORTDlg::CMIMPORTDlg(wxWindow* parent, FolderPrompt& folders, BatchParameters& parameters)
    : BatchParameterDialog(parent, resources::dialog::kBatchImport, folders, ImportFolderPromptTitle(),
                           parameters) {
    Bind(wxEVT_BUTTON, &CMIMPORTDlg::OnOK, this, wxID_OK);
}

// When the accept rules refuse the fields, the dialog stays open so the user can correct them.
void CMIMPORTDlg::OnOK(wxCommandEvent&) {
    if (AcceptImportDialog({SelectedKinds(), FolderText()}, m_parameters)) EndModal(wxID_OK);
}

CMEXPORTDlg::CMEXPORTDlg(wxWindow* parent, FolderPrompt& folders, BatchParameters& parameters)
    : BatchParameterDialog(parent, resources::dialog::kBatchExport, folders, ExportFolderPromptTitle(),
                           parameters) {
    // Range start and range end both begin at 1.
    SetEditText(ctl::kRangeStart, "1");
    SetEditText(ctl::kRangeEnd, "1");
    Bind(wxEVT_BUTTON, &CMEXPORTDlg::OnOK, this, wxID_OK);
}

void CMEXPORTDlg::OnOK(wxCommandEvent&) {
    const ExportDialogFields fields{SelectedKinds(), EditText(ctl::kRangeStart), EditText(ctl::kRangeEnd),
                                    FolderText()};
    if (AcceptExportDialog(fields, m_parameters)) EndModal(wxID_OK);
}

// The dialog exists only during this call. The caller's parameters are filled only by the OK
// handler's accept rules.
bool ParameterDialogPrompts::RunImportDialog(BatchParameters& parameters) {
    CMIMPORTDlg dialog(m_owner, m_folders, parameters);
    return dialog.ShowModal() == wxID_OK;
}

bool ParameterDialogPrompts::RunExportDialog(BatchParameters& parameters) {
    CMEXPORTDlg dialog(m_owner, m_folders, parameters);
    return dialog.ShowModal() == wxID_OK;
}

}  // namespace workbench
