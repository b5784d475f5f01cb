#pragma once
// What a batch worker is given: copies of everything it reads, taken when the batch starts, and
// the current pack, the one part of the open archive it writes through.
#include <atomic>
#include <cstdint>
#include <filesystem>

#include "content/batch/batch_peers.h"
#include "content/batch/batch_state.h"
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
    BatchRequest request;
    OpenDataFile file;
    std::filesystem::path programFolder;  // holds the change log
    BatchSettings settings;
    // The open archive's index; an import's rebuild reloads this copy, and the view reads its
    // own again when it reopens the file.
    engine::CArchiveIndex index;
    std::uint32_t shownPack = 0;     // the current pack when the batch starts (its edits are written first)
    engine::CPackTree& currentPack;  // the view loads into it on the UI thread, the worker edits it
    std::atomic<bool>& busy;         // g_bBusy
    BatchCounters& counters;         // read by the progress display
};

}  // namespace content
