/*
 * Drives the workbench windows with real mouse and keyboard events, and waits on each expected
 * effect. ClickOn and TypeInto send their input through wxUIActionSimulator, then wait until the
 * widget shows the result. ParameterDialogDriver hooks every modal dialog, keeps the first
 * BatchParameterDialog, and polls it on a 100 ms timer. Once that dialog is shown, it runs the
 * given steps a single time and makes sure the modal loop ends. SampleArchiveBatches opens the
 * sample game's archive and reads its files back for comparison.
 */
#include "batch_dialog_driver.h"

#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <stdexcept>
#include <string>

#include "content/batch/batch_state.h"
#include "workbench/ui/wx_text.h"

namespace windowtests {

void ClickOn(wxWindow& button) {
    // The click reaches the button through the X server, in its own time.
    bool clicked = false;
    // The handler only notes the click and skips the event, so the button's own handlers still
    // run.
    const auto noteClick = [&clicked](wxCommandEvent& event) {
        clicked = true;
        event.Skip();
    };
    // The click may destroy the button (an OK that closes its dialog), so the weak reference
    // decides whether there is still something to unbind.
    wxWeakRef<wxWindow> target(&button);
    button.Bind(wxEVT_BUTTON, noteClick);
    wxUIActionSimulator mouse;
    // The pointer goes to the button's centre, converted to screen coordinates.
    mouse.MouseMove(
        button.ClientToScreen(wxPoint(button.GetSize().GetWidth() / 2, button.GetSize().GetHeight() / 2)));
    mouse.MouseClick();
    EXPECT_TRUE(WaitUntil([&] { return clicked; },
                          "the click on \"" + workbench::FromWx(button.GetLabel()) + "\" to arrive"));
    if (target) target->Unbind(wxEVT_BUTTON, noteClick);
}

void TypeInto(wxTextCtrl& edit, const std::string& text, const std::string& shows) {
    const auto showing = [&] { return "it shows \"" + workbench::FromWx(edit.GetValue()) + "\""; };
    edit.SetFocus();
    EXPECT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &edit; }, "the edit to have the keyboard focus"));
    // Selected by keys, not by a call: GTK drops a selection made while the focus is still
    // arriving, and the keys come after whatever it does then.
    wxUIActionSimulator keys;
    keys.Char('a', wxMOD_CONTROL);
    keys.Char(WXK_DELETE);
    // Waiting for the edit to empty keeps the typed text from mixing with what it held.
    EXPECT_TRUE(WaitUntil([&] { return edit.GetValue().empty(); }, "the edit to be emptied", showing));
    keys.Text(text.c_str());
    // The expected text is compared separately from the typed text, since an edit that filters
    // keys may show less.
    EXPECT_TRUE(WaitUntil([&] { return workbench::FromWx(edit.GetValue()) == shows; },
                          "the edit to show \"" + shows + "\"", showing));
}

void TypeInto(wxTextCtrl& edit, const std::string& text) { TypeInto(edit, text, text); }

// A missing or non-text control throws instead of returning null; inside Drive the exception
// becomes a test failure.
wxTextCtrl& EditOf(wxDialog& dialog, std::int32_t id) {
    auto* edit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(id));
    if (edit == nullptr) throw std::runtime_error("the dialog has no edit " + std::to_string(id));
    return *edit;
}

// The hook is registered at once, so the command's dialog is seen when its modal loop starts.
ParameterDialogDriver::ParameterDialogDriver(std::function<void(workbench::BatchParameterDialog&)> steps)
    : m_steps(std::move(steps)) {
    Register();
    m_poll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Drive(); });
    m_poll.Start(100);
}

// Only the first parameter dialog is kept; other dialogs cast to null and are ignored. wxID_NONE
// lets each modal loop run normally.
int ParameterDialogDriver::Enter(wxDialog* dialog) {
    if (m_dialog == nullptr) m_dialog = dynamic_cast<workbench::BatchParameterDialog*>(dialog);
    return wxID_NONE;
}

// Forgetting a dialog as it closes keeps Drive off a window that is gone.
void ParameterDialogDriver::Exit(wxDialog* dialog) {
    if (dialog == m_dialog) m_dialog = nullptr;
}

// The flag is set and the timer stopped before the steps run, so later ticks return at once and
// the steps never run twice.
void ParameterDialogDriver::Drive() {
    if (driven || m_dialog == nullptr || !m_dialog->IsShown()) return;
    driven = true;
    m_poll.Stop();
    wxWeakRef<wxDialog> dialog(m_dialog);
    // The steps run inside the toolkit's event loop, which no exception may cross.
    try {
        m_steps(*m_dialog);
    } catch (const std::exception& failure) {
        ADD_FAILURE() << failure.what();
    }
    // Ending the modal loop takes effect at once; what the dialog's OK does may come later.
    const ::testing::AssertionResult ended =
        WaitUntil([&] { return !dialog || !dialog->IsModal(); }, "the parameter dialog to close after its steps");
    // If the steps left the dialog modal, it is cancelled so that its loop cannot outlive the
    // test.
    if (ended) return;
    ADD_FAILURE() << ended.message();
    dialog->EndModal(wxID_CANCEL);
}

// The texconv plugin is copied before the workbench starts, and LINKDATA.IDX is selected so the
// archive is open when this returns.
workbench::CMainFrame& SampleArchiveBatches::OpenSampleArchive() {
    game = fixtures::WriteSampleGameFolder(folder / "game");
    std::filesystem::create_directories(mods);
    CopyPlugin("texconv");
    workbench::CMainFrame& window = StartInGameFolder(game.folder);
    SelectInTree(window, "LINKDATA.IDX");
    return window;
}

// Index and data bytes are joined so that a single comparison shows whether an operation wrote
// anything.
std::vector<std::uint8_t> SampleArchiveBatches::ArchiveBytes() const {
    std::vector<std::uint8_t> bytes = testsupport::ReadFileBytes(game.archive.indexPath);
    const std::vector<std::uint8_t> data = testsupport::ReadFileBytes(game.archive.dataPath);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

}  // namespace windowtests
