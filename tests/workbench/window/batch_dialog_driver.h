#pragma once
// Driving the batch windows as a user does: real clicks and keys, and the steps run on a
// parameter dialog once its modal loop has put it on the screen.
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <string>

#include "tests/fixtures/game_folder_builder.h"
#include "window_fixture.h"
#include "workbench/ui/batch_parameter_dialogs.h"

namespace windowtests {

// A real mouse click in the middle of `button`; returns once the button has taken it.
void ClickOn(wxWindow& button);

// Types `text` into the edit by keys, over what it held, once the edit has the keyboard focus;
// returns once the edit shows `shows` (the text itself, unless the edit refuses some keys).
void TypeInto(wxTextCtrl& edit, const std::string& text, const std::string& shows);
void TypeInto(wxTextCtrl& edit, const std::string& text);

wxTextCtrl& EditOf(wxDialog& dialog, std::int32_t id);

// Runs `steps` on the next parameter dialog while its modal loop runs, once it is on the screen.
// Steps that leave the dialog up (a failed step, a click that did not close it) get it
// cancelled once they have had their time, so that its modal loop never outlives the test.
class ParameterDialogDriver : public wxModalDialogHook {
  public:
    explicit ParameterDialogDriver(std::function<void(workbench::BatchParameterDialog&)> steps);
    ~ParameterDialogDriver() override { Unregister(); }

    bool driven = false;

  protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

  private:
    void Drive();

    std::function<void(workbench::BatchParameterDialog&)> m_steps;
    workbench::BatchParameterDialog* m_dialog = nullptr;
    wxTimer m_poll;
};

// The sample game's archive open in the workbench, with an empty folder for batch files.
class SampleArchiveBatches : public StartedWorkbench {
  protected:
    workbench::CMainFrame& OpenSampleArchive();
    // The archive's index and data file, back to back.
    std::vector<std::uint8_t> ArchiveBytes() const;

    fixtures::BuiltGameFolder game;
    std::filesystem::path mods = folder / "mods";
};

}  // namespace windowtests
