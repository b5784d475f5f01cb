#pragma once
// An invoker that hands each call to the UI thread's own queue (the toolkit's event queue in
// the program, a queue that a test drains) and lets the caller wait on it.
//
// Shutting down: once ShutDown() has run, no call that has not started will ever run. Workers
// waiting on such a call are released with InvokeOutcome::ShutDown, and later calls from other
// threads return ShutDown (Post returns false) at once. A call already running on the UI thread
// finishes and its worker gets Ran. On the UI thread InvokeSync still runs at once. So closing
// the program while a worker waits never hangs, and a dropped call never runs late against a
// caller that has gone.
#include <functional>
#include <memory>

#include "platform/ui_invoker.h"

namespace platform {

class HandOffUiInvoker : public UiInvoker {
  public:
    HandOffUiInvoker();
    ~HandOffUiInvoker() override;
    HandOffUiInvoker(const HandOffUiInvoker&) = delete;
    HandOffUiInvoker& operator=(const HandOffUiInvoker&) = delete;

    InvokeOutcome InvokeSync(std::function<void()> call) final;
    bool Post(std::function<void()> call) final;

    // Safe from any thread and more than once. A derived class calls it first in its own
    // destructor, so that no call reaches a queue that is being destroyed.
    void ShutDown();
    bool IsShutDown() const;

  protected:
    virtual bool OnUiThread() const = 0;
    // Puts `job` on the UI thread's queue to run there once; false when there is no queue.
    // Called under the invoker's lock, so it must not wait for the UI thread or call back here.
    virtual bool Deliver(std::function<void()> job) = 0;

  private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

}  // namespace platform
