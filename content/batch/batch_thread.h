#pragma once
// The batch thread: one worker, chosen by the request's bBatchImport and nBatchKind, then the
// progress display is told that the batch is finished.
#include <atomic>
#include <thread>

#include "content/batch/batch_context.h"

namespace content {

// Runs the worker of context.request (none for an unknown kind),
// then calls context.progress.Finished(), also when the worker failed with an exception.
void BatchThreadProc(BatchContext& context);

// Owns the batch thread: one batch at a time. The context must outlive the batch.
class BatchRunner {
  public:
    BatchRunner() = default;
    BatchRunner(const BatchRunner&) = delete;
    BatchRunner& operator=(const BatchRunner&) = delete;
    // Joins the thread; call it only where the UI thread may wait (never from Finished()).
    ~BatchRunner();

    // Starts BatchThreadProc(context) on a new thread; false (nothing started) while a batch runs.
    bool Start(BatchContext& context);
    // True from Start until the thread has returned from its Finished() call.
    bool Running() const { return m_running; }
    // Waits for a started batch to end.
    void Join();

  private:
    std::thread m_thread;
    std::atomic<bool> m_running{false};
};

}  // namespace content
