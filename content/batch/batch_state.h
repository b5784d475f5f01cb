#pragma once
// What a batch was asked to do and how far it has come. The request is copied to the batch
// thread when it starts; both threads touch the counters, so each is an atomic, and the status
// text is read and written whole under a lock.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace content {

enum class BatchKind : std::uint32_t { Pictures = 0, Sounds = 1, DataBlocks = 2, Models = 3 };

// A text that two threads hand to each other: every read is a copy.
class GuardedText {
  public:
    std::string Get() const;
    void Set(std::string text);

  private:
    mutable std::mutex m_lock;
    std::string m_text;
};

// What a batch was asked to do. The progress dialog prepares it; the worker gets its own copy.
struct BatchRequest {
    bool bBatchImport = false;      // an import; false for an export
    std::uint32_t nBatchKind = 0;   // a BatchKind; any other value runs no worker
    std::string strBatchFolder;     // the folder of the numbered files
    std::uint32_t nRangeFirst = 0;  // the packs an export covers (1-based)
    std::uint32_t nRangeLast = 0;
};

// How far a batch has come: the worker writes, the progress dialog reads and may raise bAbort.
struct BatchCounters {
    std::atomic<bool> bAbort{false};  // asks an export to stop before its next step
    std::atomic<std::uint32_t> nProgressTotal{0};
    std::atomic<std::uint32_t> nProgressDone{0};
    GuardedText strProgressStatus;  // the status line an import shows
};

}  // namespace content
