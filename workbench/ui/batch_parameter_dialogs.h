#pragma once
// The batch parameter dialogs: 330 ("批量导入参数设定") and 332 ("批量导出参数设定"), built
// from the resource tables. OK runs the rules of workbench/core/batch_dialogs.h; button 1010
// asks for the folder through the folder prompt.
#include <wx/dialog.h>

#include "workbench/core/batch_commands.h"
#include "workbench/core/batch_dialogs.h"
#include "workbench/core/left_view_peers.h"

namespace workbench {

// What both dialogs share: the kind radios, the folder edit and its browse button.
class BatchParameterDialog : public wxDialog {
  public:
    KindRadios SelectedKinds() const;
    std::string FolderText() const;
    std::string EditText(std::int32_t control) const;
    void SetEditText(std::int32_t control, const std::string& text);

  protected:
    BatchParameterDialog(wxWindow* parent, std::uint32_t dialogId, FolderPrompt& folders,
                         std::string browseTitle, BatchParameters& parameters);

    BatchParameters& m_parameters;

  private:
    void OnBrowse(wxCommandEvent& event);

    FolderPrompt& m_folders;
    std::string m_browseTitle;
};

class CMIMPORTDlg final : public BatchParameterDialog {
  public:
    CMIMPORTDlg(wxWindow* parent, FolderPrompt& folders, BatchParameters& parameters);

  private:
    void OnOK(wxCommandEvent& event);
};

class CMEXPORTDlg final : public BatchParameterDialog {
  public:
    CMEXPORTDlg(wxWindow* parent, FolderPrompt& folders, BatchParameters& parameters);

  private:
    void OnOK(wxCommandEvent& event);
};

// The batch commands' dialogs, run modally over the main window.
class ParameterDialogPrompts final : public BatchParameterPrompts {
  public:
    ParameterDialogPrompts(wxWindow* owner, FolderPrompt& folders) : m_owner(owner), m_folders(folders) {}

    bool RunImportDialog(BatchParameters& parameters) override;
    bool RunExportDialog(BatchParameters& parameters) override;

  private:
    wxWindow* m_owner;
    FolderPrompt& m_folders;
};

}  // namespace workbench
