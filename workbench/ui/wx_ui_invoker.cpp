/*
 * Delivers jobs through the application's CallAfter queue.
 */
#include "workbench/ui/wx_ui_invoker.h"

#include <wx/app.h>
#include <wx/thread.h>

namespace workbench {

WxUiInvoker::~WxUiInvoker() { ShutDown(); }

bool WxUiInvoker::OnUiThread() const { return wxIsMainThread(); }

bool WxUiInvoker::Deliver(std::function<void()> job) {
    // Without an application object the job is refused.
    if (wxTheApp == nullptr) return false;
    wxTheApp->CallAfter(std::move(job));
    return true;
}

}  // namespace workbench
