#pragma once
// The test's own UI thread: the thread that makes this object. Its queued invoker is the
// installed one while it lives; the test drains it with RunPending while workers call in.
#include "platform/queued_ui_invoker.h"
#include "platform/ui_invoker.h"

namespace testsupport {

class QueuedUiThread {
  public:
    QueuedUiThread() { platform::SetUiInvoker(&invoker); }
    ~QueuedUiThread() {
        invoker.ShutDown();
        platform::SetUiInvoker(nullptr);
    }
    QueuedUiThread(const QueuedUiThread&) = delete;
    QueuedUiThread& operator=(const QueuedUiThread&) = delete;

    platform::QueuedUiInvoker invoker;
};

}  // namespace testsupport
