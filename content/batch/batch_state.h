#pragma once
// What a batch was asked to do and how far it has come. The UI thread sets the request before
// the batch thread starts; both threads read the flags and counters, so each is an atomic, and
// the two texts are read and written whole under a lock.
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

extern std::atomic<bool> g_bBatchImport;          // an import; false for an export
extern std::atomic<std::uint32_t> g_nBatchKind;   // a BatchKind; any other value runs no worker
extern GuardedText g_strBatchFolder;              // the folder of the numbered files
extern std::atomic<std::uint32_t> g_nRangeFirst;  // the packs an export covers (1-based)
extern std::atomic<std::uint32_t> g_nRangeLast;
extern std::atomic<bool> g_bAbort;  // asks an export to stop before its next step
extern std::atomic<std::uint32_t> g_nProgressTotal;
extern std::atomic<std::uint32_t> g_nProgressDone;
extern GuardedText g_strProgressStatus;  // the status line an import shows

// Back to the state at start-up (tests).
void ResetBatchState();

}  // namespace content
