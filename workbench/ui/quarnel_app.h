#pragma once
// The application: start-up from the settings file to the shown main window.
#include <wx/app.h>
#include <wx/log.h>

#include <memory>

#include "workbench/ui/message_box_sink.h"

namespace workbench {

class CMainFrame;

class CQuarnelApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;

    // The main window, or null before start-up and after it closed.
    CMainFrame* MainFrame() const;

private:
    MessageBoxSink m_messageBoxes;
    // The toolkit's own failures go to standard error, never into pop-ups of their own.
    std::unique_ptr<wxLogStderr> m_log;
};

}  // namespace workbench

wxDECLARE_APP(workbench::CQuarnelApp);
