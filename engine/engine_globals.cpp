#include "engine/engine_globals.h"

namespace engine {

std::atomic<std::uint32_t> g_bBigEndian{0};
CArchiveIndex g_archiveIndex;
CPackTree g_curPack;

void ResetEngineGlobals() {
    g_bBigEndian = 0;
    g_archiveIndex = CArchiveIndex();
    g_curPack = CPackTree();
}

}  // namespace engine
