#pragma once
// The engine's process-wide state. Flags that the batch thread and the UI thread both touch
// are atomics.
#include <atomic>
#include <cstdint>

#include "engine/archive_index.h"
#include "engine/pack_tree.h"

namespace engine {

// 1 while the archive loaded last is big-endian; set only by CArchiveIndex::Load.
extern std::atomic<std::uint32_t> g_bBigEndian;
extern CArchiveIndex g_archiveIndex;
// The pack that is currently loaded.
extern CPackTree g_curPack;

// Back to the state at start-up (tests).
void ResetEngineGlobals();

}  // namespace engine
