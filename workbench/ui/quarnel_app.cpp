#include "workbench/ui/quarnel_app.h"

#include "platform/message_sink.h"
#include "workbench/core/main_window_texts.h"
#include "workbench/core/start_up.h"
#include "workbench/ui/main_frame.h"
#include "workbench/ui/wx_text.h"

namespace workbench {

bool CQuarnelApp::OnInit() {
    if (!wxApp::OnInit()) return false;
    m_log = std::make_unique<wxLogStderr>();
    wxLog::SetActiveTarget(m_log.get());
    platform::SetMessageSink(&m_messageBoxes);
    SetAppName("Quarnel");

    PrepareStartUp();
    auto* frame = new CMainFrame();
    SetTopWindow(frame);
    frame->Show();
    frame->SetTitle(ToWx(kMainWindowTitle));
    frame->Update();
    return true;
}

int CQuarnelApp::OnExit() {
    platform::SetMessageSink(nullptr);
    wxLog::SetActiveTarget(nullptr);
    m_log.reset();
    return wxApp::OnExit();
}

CMainFrame* CQuarnelApp::MainFrame() const { return dynamic_cast<CMainFrame*>(GetTopWindow()); }

}  // namespace workbench
