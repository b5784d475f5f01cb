#pragma once
// What a batch worker is given instead of reading the workbench's globals.
#include <atomic>
#include <cstdint>
#include <filesystem>

#include "content/batch/batch_peers.h"
#include "content/save_revert.h"
#include "engine/archive_index.h"
#include "engine/pack_tree.h"

namespace content {

// The [TOOLSET] options a batch follows.
struct BatchSettings {
    bool logOut = false;         // "LOGOUT" = "1": write the change log
    bool importRaw = false;      // "ImportMode" = "1": pictures stored as raw 32-bit pixels
    std::uint32_t packMode = 2;  // "PackMode": how the archive is rebuilt
};

struct BatchContext {
    BatchView& view;
    BatchProgress& progress;
    OpenDataFile file;
    std::filesystem::path programFolder;  // holds the change log
    BatchSettings settings;
    std::atomic<bool>& busy;         // g_bBusy
    engine::CPackTree& currentPack;  // g_curPack: the view loads into it, the worker edits it
    engine::CArchiveIndex& index;    // g_archiveIndex
    std::uint32_t shownPack = 0;     // g_nCurPack when the batch starts (its edits are written first)
};

}  // namespace content
