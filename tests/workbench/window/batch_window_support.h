#pragma once
// What the batch window tests do as a user would: real clicks and keys, and steps run on the
// next parameter dialog while its modal loop runs.
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <functional>
#include <string>

#include "workbench/ui/batch_parameter_dialogs.h"

namespace windowtests {

// A real mouse click in the middle of `window`.
void ClickOn(wxWindow& window);

// Types `text` into the edit by keys, over what it held; the edit is given the focus first.
void TypeInto(wxTextCtrl& edit, const std::string& text);

wxTextCtrl& EditOf(wxDialog& dialog, std::int32_t id);

// Runs `steps` on the next parameter dialog while its modal loop runs, once it is on the screen.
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

}  // namespace windowtests
