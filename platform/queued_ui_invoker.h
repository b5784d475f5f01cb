#pragma once
// The invoker for tests that run a real second thread: calls wait in a queue until the test's
// own "UI thread" (the thread that made the invoker) drains it.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/hand_off_ui_invoker.h"

namespace platform {

class QueuedUiInvoker final : public HandOffUiInvoker {
  public:
    QueuedUiInvoker();
    ~QueuedUiInvoker() override;

    // On the UI thread: waits up to `wait` for a first call, then runs every queued call in
    // order, those queued meanwhile included. True when there was any. What a posted call
    // throws comes out here; the calls after it stay queued.
    bool RunPending(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    // Calls handed over and not yet taken by RunPending.
    std::size_t QueuedCount() const;

  protected:
    bool OnUiThread() const override;
    bool Deliver(std::function<void()> job) override;

  private:
    const std::thread::id m_uiThread;
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<std::function<void()>> m_jobs;
};

}  // namespace platform
