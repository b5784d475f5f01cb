#pragma once
// The one way a worker thread reaches the UI thread: run a function there and wait for it, or
// post one to run later. No window is touched off the UI thread; everything a worker wants
// shown goes through here.
//
// No deadlock, by one rule: the UI thread never blocks waiting for a worker. A worker may wait
// for the UI thread, never the other way round, so a UI thread that is itself waiting (a
// message box on screen, a modal loop) keeps pumping its queue and still runs the calls.
// Joining a worker from a call that worker is waiting on breaks the rule and hangs.
#include <functional>

namespace platform {

enum class InvokeOutcome {
    Ran,       // the function ran to its end (or threw, and the exception was rethrown)
    ShutDown,  // the invoker was shut down: the function did not run and never will
};

class UiInvoker {
  public:
    virtual ~UiInvoker() = default;

    // Runs `call` on the UI thread and returns once it has run; on the UI thread itself it
    // runs at once. An exception thrown by `call` is rethrown to the caller.
    virtual InvokeOutcome InvokeSync(std::function<void()> call) = 0;

    // Queues `call` to run later on the UI thread, after the calls queued before it; never
    // waits. False when the invoker is shut down and `call` was dropped.
    virtual bool Post(std::function<void()> call) = 0;
};

// For logic tests without a UI thread: runs every call at once on the calling thread, posts
// included.
class InlineUiInvoker final : public UiInvoker {
  public:
    InvokeOutcome InvokeSync(std::function<void()> call) override;
    bool Post(std::function<void()> call) override;
};

// The invoker in use; without one installed, an inline one. An installed invoker must outlive
// every thread that may still call it, so the program keeps its own to the end.
UiInvoker& CurrentUiInvoker();
// Installs `invoker` (not owned); nullptr restores the inline one.
void SetUiInvoker(UiInvoker* invoker);

InvokeOutcome InvokeOnUiThread(std::function<void()> call);
bool PostToUiThread(std::function<void()> call);

}  // namespace platform
