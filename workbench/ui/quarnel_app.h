#pragma once
// The application: start-up from the settings file to the shown main window.
#include <wx/app.h>
#include <wx/log.h>

#include <memory>

#include "workbench/ui/message_box_sink.h"
#include "workbench/ui/wx_ui_invoker.h"

namespace workbench {

class CMainFrame;

class CQuarnelApp : public wxApp {
  public:
    bool OnInit() override;
    int OnExit() override;

    // The main window, or null before start-up and after it closed.
    CMainFrame* MainWindow() const;

  private:
    MessageBoxSink m_messageBoxes;
    // Installed at start-up and shut down at exit, which releases a worker still waiting on it.
    // It stays installed after that (a new start-up, in tests only, replaces it once their
    // threads have ended): an invoker gone back to inline would run a late call on the worker.
    std::unique_ptr<WxUiInvoker> m_uiInvoker;
    // The toolkit's own failures go to standard error, never into pop-ups of their own.
    std::unique_ptr<wxLogStderr> m_log;
};

}  // namespace workbench

wxDECLARE_APP(workbench::CQuarnelApp);
