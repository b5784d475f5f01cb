#include "batch_dialog_driver.h"

#include <wx/uiaction.h>

#include "content/batch/batch_state.h"

namespace windowtests {

void ClickOn(wxWindow& window) {
    wxUIActionSimulator mouse;
    mouse.MouseMove(
        window.ClientToScreen(wxPoint(window.GetSize().GetWidth() / 2, window.GetSize().GetHeight() / 2)));
    StartedWorkbench::Settle(50);
    mouse.MouseClick();
    StartedWorkbench::Settle(50);
}

void TypeInto(wxTextCtrl& edit, const std::string& text) {
    edit.SetFocus();
    edit.SelectAll();
    StartedWorkbench::Settle(50);
    wxUIActionSimulator keys;
    keys.Char(WXK_DELETE);
    keys.Text(text.c_str());
    StartedWorkbench::Settle(100);
}

wxTextCtrl& EditOf(wxDialog& dialog, std::int32_t id) {
    return *dynamic_cast<wxTextCtrl*>(dialog.FindWindow(id));
}

ParameterDialogDriver::ParameterDialogDriver(std::function<void(workbench::BatchParameterDialog&)> steps)
    : m_steps(std::move(steps)) {
    Register();
    m_poll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Drive(); });
    m_poll.Start(100);
}

int ParameterDialogDriver::Enter(wxDialog* dialog) {
    if (m_dialog == nullptr) m_dialog = dynamic_cast<workbench::BatchParameterDialog*>(dialog);
    return wxID_NONE;
}

void ParameterDialogDriver::Exit(wxDialog* dialog) {
    if (dialog == m_dialog) m_dialog = nullptr;
}

void ParameterDialogDriver::Drive() {
    if (driven || m_dialog == nullptr || !m_dialog->IsShown()) return;
    driven = true;
    m_poll.Stop();
    m_steps(*m_dialog);
}

workbench::CMainFrame& SampleArchiveBatches::OpenSampleArchive() {
    game = fixtures::WriteSampleGameFolder(folder / "game");
    std::filesystem::create_directories(mods);
    CopyPlugin("texconv");
    workbench::CMainFrame& window = StartInGameFolder(game.folder);
    SelectInTree(window, "LINKDATA.IDX");
    return window;
}

std::vector<std::uint8_t> SampleArchiveBatches::ArchiveBytes() const {
    std::vector<std::uint8_t> bytes = testsupport::ReadFileBytes(game.archive.indexPath);
    const std::vector<std::uint8_t> data = testsupport::ReadFileBytes(game.archive.dataPath);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

}  // namespace windowtests
