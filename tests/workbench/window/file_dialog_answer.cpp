#include "file_dialog_answer.h"

#include "platform/path_text.h"
#include "workbench/ui/wx_text.h"

namespace windowtests {

SaveDialogAnswer::SaveDialogAnswer(std::filesystem::path path) : m_path(std::move(path)) {
    Register();
    m_poll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { AnswerShownDialog(); });
    m_poll.Start(50);
}

int SaveDialogAnswer::Enter(wxDialog* dialog) {
    if (m_dialog == nullptr) m_dialog = dynamic_cast<wxFileDialog*>(dialog);
    return wxID_NONE;
}

void SaveDialogAnswer::Exit(wxDialog* dialog) {
    if (dialog == m_dialog) m_dialog = nullptr;
}

// GTK takes the new folder and file in asynchronously, and until it has, the dialog reports the
// path it held before (its folder, or an earlier file): it is closed once it reports the path set.
void SaveDialogAnswer::AnswerShownDialog() {
    if (m_dialog == nullptr || !m_dialog->IsShown()) return;
    if (!answered) {
        answered = true;
        title = m_dialog->GetMessage();
        wildcard = m_dialog->GetWildcard();
        style = m_dialog->GetWindowStyle();
        m_dialog->SetPath(workbench::ToWx(platform::Utf8FromPath(m_path)));
        return;
    }
    if (platform::PathFromUtf8(workbench::FromWx(m_dialog->GetPath())) != m_path && ++m_waits < 100) return;
    m_poll.Stop();
    m_dialog->EndModal(wxID_OK);
}

FolderDialogCancel::FolderDialogCancel() {
    Register();
    m_poll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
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
