/*
 * Implements the helpers that answer real GTK file and folder dialogs inside their own modal
 * loops. A modal hook's Enter captures the dialog as its loop starts. A timer then acts once the
 * dialog is shown: it either puts a path into the chooser and keeps polling until GTK holds
 * exactly that path, or it ends a folder dialog with Cancel. PathInChooser keeps the path and the
 * time it was set, so Check can tell a slow chooser from one that timed out. Exit clears the
 * captured dialog, so later timer ticks find nothing to act on.
 */
#include "file_dialog_answer.h"

#include <gtest/gtest.h>
#include <wx/gtk/filectrl.h>

#include "platform/path_text.h"
#include "window_fixture.h"
#include "workbench/ui/wx_text.h"

namespace windowtests {

std::filesystem::path HeldPath(wxDialog& dialog) {
    if (auto* files = dynamic_cast<wxFileDialog*>(&dialog))
        return platform::PathFromUtf8(workbench::FromWx(files->GetPath()));
    // A folder dialog reports only the folder it has accepted; what it holds is its chooser's.
    wxGtkFileChooser chooser;
    // m_widget is taken as the GtkFileChooser itself. wxGtkFileChooser wraps it to read the
    // current selection rather than the accepted folder.
    chooser.SetWidget(reinterpret_cast<GtkFileChooser*>(dialog.m_widget));
    return platform::PathFromUtf8(workbench::FromWx(chooser.GetPath()));
}

void PathInChooser::Set(wxDialog& dialog, std::filesystem::path path) {
    m_path = std::move(path);
    m_setAt = std::chrono::steady_clock::now();
    // The same UTF-8 text goes to whichever of the two dialog kinds this is. Any other dialog gets
    // no path, but the time is still recorded.
    const wxString text = workbench::ToWx(platform::Utf8FromPath(m_path));
    if (auto* files = dynamic_cast<wxFileDialog*>(&dialog)) files->SetPath(text);
    if (auto* folders = dynamic_cast<wxDirDialog*>(&dialog)) folders->SetPath(text);
}

PathInChooser::State PathInChooser::Check(wxDialog& dialog) const {
    const std::filesystem::path held = HeldPath(dialog);
    if (held == m_path) return State::Held;
    // Until kStateDeadline has passed since Set, a mismatch only means GTK has not taken the path
    // in yet.
    if (std::chrono::steady_clock::now() - m_setAt < kStateDeadline) return State::Waiting;
    ADD_FAILURE() << "waited " << kStateDeadline.count() << " s in vain for the dialog \""
                  << workbench::FromWx(dialog.GetTitle()) << "\" to take the path "
                  << platform::Utf8FromPath(m_path) << " (it holds " << platform::Utf8FromPath(held) << ")";
    return State::TimedOut;
}

SaveDialogAnswer::SaveDialogAnswer(std::filesystem::path path) : m_path(std::move(path)) {
    Register();
    // The work happens on timer ticks rather than in Enter, because at Enter the dialog is not yet
    // on the screen.
    m_poll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { AnswerShownDialog(); });
    m_poll.Start(50);
}

int SaveDialogAnswer::Enter(wxDialog* dialog) {
    // Only the first file dialog is captured, and none after it has been answered. Returning
    // wxID_NONE lets the dialog run its real modal loop.
    if (m_dialog == nullptr && !answered) m_dialog = dynamic_cast<wxFileDialog*>(dialog);
    return wxID_NONE;
}

void SaveDialogAnswer::Exit(wxDialog* dialog) {
    if (dialog == m_dialog) m_dialog = nullptr;
}

void SaveDialogAnswer::AnswerShownDialog() {
    if (m_dialog == nullptr || !m_dialog->IsShown()) return;
    // The first tick on a shown dialog records what it was asked to show and sets the path, then
    // returns. Later ticks only check whether the chooser holds it.
    if (!answered) {
        answered = true;
        title = m_dialog->GetMessage();
        wildcard = m_dialog->GetWildcard();
        style = m_dialog->GetWindowStyle();
        m_chooser.Set(*m_dialog, m_path);
        return;
    }
    const PathInChooser::State state = m_chooser.Check(*m_dialog);
    if (state == PathInChooser::State::Waiting) return;
    // Stopping before EndModal keeps a further tick from ending the same dialog again.
    m_poll.Stop();
    m_dialog->EndModal(state == PathInChooser::State::Held ? wxID_OK : wxID_CANCEL);
}

FolderDialogCancel::FolderDialogCancel() {
    Register();
    m_poll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        // cancelled makes this a one-shot: one folder dialog is cancelled, and later ones run
        // untouched.
        if (m_dialog == nullptr || !m_dialog->IsShown() || cancelled) return;
        cancelled = true;
        m_poll.Stop();
        m_dialog->EndModal(wxID_CANCEL);
    });
    m_poll.Start(100);
}

int FolderDialogCancel::Enter(wxDialog* dialog) {
    if (m_dialog == nullptr) m_dialog = dynamic_cast<wxDirDialog*>(dialog);
    return wxID_NONE;
}

void FolderDialogCancel::Exit(wxDialog* dialog) {
    if (dialog == m_dialog) m_dialog = nullptr;
}

}  // namespace windowtests
