/*
 * Installs the standard-error log target, the UI invoker and the message-box sink before building
 * and showing the main window; OnExit releases them again.
 */
#include "workbench/ui/quarnel_app.h"

#include "platform/message_sink.h"
#include "platform/ui_invoker.h"
#include "workbench/core/main_window_texts.h"
#include "workbench/core/start_up.h"
#include "workbench/ui/main_window.h"
#include "workbench/ui/wx_text.h"

namespace workbench {

bool CQuarnelApp::OnInit() {
    if (!wxApp::OnInit()) return false;
    auto log = std::make_unique<wxLogStderr>();
    wxLog* const previous = wxLog::SetActiveTarget(log.get());
    // A target the toolkit made for itself is deleted here; an earlier one of ours goes with m_log.
    const std::unique_ptr<wxLog> toolkitTarget(previous != m_log.get() ? previous : nullptr);
    m_log = std::move(log);
    auto invoker = std::make_unique<WxUiInvoker>();
    // Registered before the move into m_uiInvoker; the object itself does not move, so the pointer
    // stays valid.
    platform::SetUiInvoker(invoker.get());
    m_uiInvoker = std::move(invoker);
    platform::SetMessageSink(&m_messageBoxes);
    SetAppName("Quarnel");

    PrepareStartUp();
    auto* mainWindow = new CMainFrame();
    SetTopWindow(mainWindow);
    mainWindow->Show();
    // The title is set after Show, once the main window exists.
    mainWindow->SetTitle(ToWx(MainWindowTitle()));
    mainWindow->Update();
    return true;
}

int CQuarnelApp::OnExit() {
    // Shut down first, releasing waiting workers before the sink and log go.
    if (m_uiInvoker) m_uiInvoker->ShutDown();
    platform::SetMessageSink(nullptr);
    // Detached before m_log is freed, so the toolkit never logs to a deleted target.
    wxLog::SetActiveTarget(nullptr);
    m_log.reset();
    return wxApp::OnExit();
}

CMainFrame* CQuarnelApp::MainWindow() const { return dynamic_cast<CMainFrame*>(GetTopWindow()); }

}  // namespace workbench
