#pragma once
// Answering the toolkit's own file and folder dialogs while their real modal loops run: the
// modal hook learns of the dialog (GTK's chooser is no top-level window of the toolkit), and a
// timer acts on it once it is on the screen.
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>

namespace windowtests {

// The path a file or folder dialog holds now: the one its OK would take.
std::filesystem::path HeldPath(wxDialog& dialog);

// A path put into a chooser, which GTK takes in asynchronously: until it has, the chooser holds
// what it held before (its folder, or an earlier file). So a chooser is accepted only once it
// holds exactly the path set; past the deadline the wait has failed, naming both paths.
class PathInChooser {
  public:
    enum class State { Waiting, Held, TimedOut };

    void Set(wxDialog& dialog, std::filesystem::path path);
    // On TimedOut the failure has been added to the running test.
    State Check(wxDialog& dialog) const;

  private:
    std::filesystem::path m_path;
    std::chrono::steady_clock::time_point m_setAt;
};

// Notes what the next file dialog was asked to show, sets `path` in it and closes it with OK
// once it holds that path; a dialog that never does is cancelled.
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
    PathInChooser m_chooser;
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
