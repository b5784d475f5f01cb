#include "platform/hand_off_ui_invoker.h"

#include <condition_variable>
#include <exception>
#include <mutex>

namespace platform {

// Jobs in the UI thread's queue hold this, not the invoker: a job may outlive the invoker.
struct HandOffUiInvoker::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool shutDown = false;
};

namespace {

enum class CallState { Queued, Running, Done };

struct Call {
    explicit Call(std::function<void()> function) : function(std::move(function)) {}
    std::function<void()> function;
    CallState state = CallState::Queued;
    std::exception_ptr failure;
};

}  // namespace

HandOffUiInvoker::HandOffUiInvoker() : m_shared(std::make_shared<Shared>()) {}

HandOffUiInvoker::~HandOffUiInvoker() { ShutDown(); }

InvokeOutcome HandOffUiInvoker::InvokeSync(std::function<void()> call) {
    // Waiting here would wait for ourselves.
    if (OnUiThread()) {
        call();
        return InvokeOutcome::Ran;
    }
    // Held locally: a worker released by shutdown still finishes here if the invoker is destroyed.
    const std::shared_ptr<Shared> shared = m_shared;
    const auto entry = std::make_shared<Call>(std::move(call));
    std::unique_lock lock(shared->mutex);
    if (shared->shutDown) return InvokeOutcome::ShutDown;
    const bool delivered = Deliver([shared, entry] {
        {
            std::lock_guard started(shared->mutex);
            if (shared->shutDown || entry->state != CallState::Queued) return;
            entry->state = CallState::Running;
        }
        // Moved out, so that what the function holds is released on the UI thread.
        const std::function<void()> function = std::move(entry->function);
        std::exception_ptr failure;
        try {
            function();
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::lock_guard finished(shared->mutex);
            entry->failure = std::move(failure);
            entry->state = CallState::Done;
        }
        shared->changed.notify_all();
    });
    if (!delivered) return InvokeOutcome::ShutDown;
    shared->changed.wait(lock, [&] {
        return entry->state == CallState::Done || (entry->state == CallState::Queued && shared->shutDown);
    });
    if (entry->state != CallState::Done) return InvokeOutcome::ShutDown;
    // Taken out, so that the exception lives and dies on this thread only.
    const std::exception_ptr failure = std::move(entry->failure);
    lock.unlock();
    if (failure) std::rethrow_exception(failure);
    return InvokeOutcome::Ran;
}

bool HandOffUiInvoker::Post(std::function<void()> call) {
    const std::shared_ptr<Shared> shared = m_shared;
    std::lock_guard lock(shared->mutex);
    if (shared->shutDown) return false;
    // Nobody waits for a posted call: what it throws goes to the UI thread's loop, as any
    // handler's exception would.
    return Deliver([shared, function = std::move(call)] {
        {
            std::lock_guard started(shared->mutex);
            if (shared->shutDown) return;
        }
        function();
    });
}

void HandOffUiInvoker::ShutDown() {
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->shutDown = true;
    }
    m_shared->changed.notify_all();
}

bool HandOffUiInvoker::IsShutDown() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->shutDown;
}

}  // namespace platform
