/*
 * Queues calls from any thread, and the thread that constructed the invoker runs them when it
 * calls RunPending.
 */
#include "platform/queued_ui_invoker.h"

namespace platform {

QueuedUiInvoker::QueuedUiInvoker() : m_uiThread(std::this_thread::get_id()) {}

QueuedUiInvoker::~QueuedUiInvoker() { ShutDown(); }

bool QueuedUiInvoker::RunPending(std::chrono::milliseconds wait) {
    {
        std::unique_lock lock(m_mutex);
        // The predicate sees calls queued before the wait began and ignores spurious wakeups. On
        // timeout nothing runs.
        if (!m_arrived.wait_for(lock, wait, [this] { return !m_jobs.empty(); })) return false;
    }
    for (;;) {
        std::function<void()> job;
        {
            std::lock_guard lock(m_mutex);
            if (m_jobs.empty()) return true;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Each call runs with the lock released so it may deliver more calls, which this loop then
        // runs as well.
        job();
    }
}

std::size_t QueuedUiInvoker::QueuedCount() const {
    std::lock_guard lock(m_mutex);
    return m_jobs.size();
}

bool QueuedUiInvoker::OnUiThread() const { return std::this_thread::get_id() == m_uiThread; }

bool QueuedUiInvoker::Deliver(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_arrived.notify_one();
    return true;
}

}  // namespace platform
