#include "content/batch/batch_state.h"

namespace content {

std::string GuardedText::Get() const {
    const std::lock_guard<std::mutex> held(m_lock);
    return m_text;
}

void GuardedText::Set(std::string text) {
    const std::lock_guard<std::mutex> held(m_lock);
    m_text = std::move(text);
}

std::atomic<bool> g_bBatchImport{false};
std::atomic<std::uint32_t> g_nBatchKind{0};
GuardedText g_strBatchFolder;
std::atomic<std::uint32_t> g_nRangeFirst{0};
std::atomic<std::uint32_t> g_nRangeLast{0};
std::atomic<bool> g_bAbort{false};
std::atomic<std::uint32_t> g_nProgressTotal{0};
std::atomic<std::uint32_t> g_nProgressDone{0};
GuardedText g_strProgressStatus;

void ResetBatchState() {
    g_bBatchImport = false;
    g_nBatchKind = 0;
    g_strBatchFolder.Set({});
    g_nRangeFirst = 0;
    g_nRangeLast = 0;
    g_bAbort = false;
    g_nProgressTotal = 0;
    g_nProgressDone = 0;
    g_strProgressStatus.Set({});
}

}  // namespace content
