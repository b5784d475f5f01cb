#pragma once
// The open data file and where the view stands in it. The view owns the one object and hands it
// to what acts on the open file; the batch thread is given copies and only the current pack.
#include <cstdint>
#include <string>

#include "content/save_revert.h"
#include "engine/archive_index.h"
#include "engine/pack_tree.h"

namespace content {

struct OpenArchive {
    engine::CArchiveIndex archiveIndex;
    engine::CPackTree curPack;  // the pack that is currently loaded

    std::string strDataFileName;    // names the temporary-pack folder; "LINKDATA.IDX" for the archive
    std::string strDataFilePath;    // the index, or the loose file itself
    std::uint32_t nPackCount = 0;   // packs N of the open data file
    std::uint32_t nCurPack = 0;     // 1..N
    std::uint32_t nFrameCount = 0;  // frames of the current pack
    std::uint32_t nCurFrame = 0;    // 1..nFrameCount, 0 when the pack has none
    std::uint32_t nSoundCount = 0;
    std::uint32_t nModelCount = 0;
    bool bHasFrames = false;
    bool bLooseFile = false;  // the whole data file is pack 1

    OpenDataFile File() const { return {strDataFileName, strDataFilePath, bLooseFile, nPackCount}; }
};

}  // namespace content
