/*
 * Holds the engine's byte-order flag, which starts at 0 (not big-endian) and is reset for tests.
 */
#include "engine/engine_globals.h"

namespace engine {

std::atomic<std::uint32_t> g_bBigEndian{0};

void ResetEngineGlobals() { g_bBigEndian = 0; }

}  // namespace engine
