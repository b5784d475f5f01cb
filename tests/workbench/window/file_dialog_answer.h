#pragma once
// Answering the toolkit's own file and folder dialogs while their real modal loops run: the
// modal hook learns of the dialog (GTK's chooser is no top-level window of the toolkit), and a
// timer acts on it once it is on the screen.
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <filesystem>

namespace windowtests {

// Notes what the next file dialog was asked to show, sets `path` in it and closes it with OK.
class SaveDialogAnswer : public wxModalDialogHook {
  public:
    explicit SaveDialogAnswer(std::filesystem::path path);
    ~SaveDialogAnswer() override { Unregister(); }

    bool answered = false;
    wxString title;
    wxString wildcard;
    long style = 0;

  protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

  private:
    void AnswerShownDialog();

    std::filesystem::path m_path;
    wxFileDialog* m_dialog = nullptr;
    int m_waits = 0;
    wxTimer m_poll;
};

// Cancels the next folder dialog once it is on the screen, as its Cancel button does.
class FolderDialogCancel : public wxModalDialogHook {
  public:
    FolderDialogCancel();
    ~FolderDialogCancel() override { Unregister(); }

    bool cancelled = false;

  protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

  private:
    wxDirDialog* m_dialog = nullptr;
    wxTimer m_poll;
};

}  // namespace windowtests
