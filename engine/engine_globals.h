#pragma once
// The engine's process-wide state. Flags that the batch thread and the UI thread both touch
// are atomics.
#include <atomic>
#include <cstdint>

namespace engine {

// 1 while the archive loaded last is big-endian; set only by CArchiveIndex::Load.
extern std::atomic<std::uint32_t> g_bBigEndian;

// Back to the state at start-up (tests).
void ResetEngineGlobals();

}  // namespace engine
