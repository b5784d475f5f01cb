#pragma once
// Saving the edits of the open data file (rebuilding the archive, or replacing a loose file by
// its temporary pack) and reverting them. The view reopens afterwards at the position returned.
// The temporary packs are deleted only after the save that consumes them succeeded.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/archive_index.h"
#include "engine/pack_tree.h"

namespace content {

// The open data file as the view knows it.
struct OpenDataFile {
    std::string dataFileName;  // strDataFileName: names the temporary-pack folder
    std::string dataFilePath;  // strDataFilePath: the index, or the loose file itself
    bool looseFile = false;    // bLooseFile
    std::uint32_t packCount = 0;
};

// The pack and frame that were shown (1-based; frame 0 when the pack has no frames).
struct ViewPosition {
    std::uint32_t pack = 0;
    std::uint32_t frame = 0;
};

enum class AfterSave {
    // Open the data file again, load `position.pack` and, when `position.frame` is not 0 and
    // within the pack's frames, show that frame. Also after a failed rebuild: the edits are in
    // the temporary packs, and the reload finds them and enables save and revert again.
    Reopen,
    // The current pack could not be written to its temporary pack: it still holds every edit
    // in memory, so nothing may be reloaded. Save and revert stay as they were.
    KeepCurrentPack,
};

struct SaveResult {
    bool saved = false;  // the data file holds every edit; false: a message has been shown
    AfterSave next = AfterSave::Reopen;
    ViewPosition position;
};

// Writes `currentPack` to its temporary pack when it is modified, then makes the data file hold
// every temporary pack: RebuildArchive of `index` in the mode `packMode` selects ([TOOLSET]
// "PackMode"), or for a loose file an atomic replacement by temporary pack 0. `busy`
// (g_bBusy) is raised while the data file is rewritten and lowered on every path.
SaveResult SaveEdits(engine::CPackTree& currentPack, engine::CArchiveIndex& index, const OpenDataFile& file,
                     const ViewPosition& shown, std::uint32_t packMode, std::atomic<bool>& busy);

// The commit step of a save, for the batch imports too: RebuildArchive of `index` from the
// temporary packs in `folder`, or for a loose file its atomic replacement by temporary pack 0.
// Not done, with its failure, when that failed: the temporary packs are then all still there and
// still needed. Shows no box; its caller shows the failure (or a done commit's warning).
engine::Outcome CommitTempPacks(engine::CArchiveIndex& index, const std::filesystem::path& folder,
                                const OpenDataFile& file, std::uint32_t packMode);

// Deletes the temporary packs of `file` in `folder` once a commit has consumed them; a message
// names the folder when one is left.
void DeleteCommittedTempPacks(const std::filesystem::path& folder, const OpenDataFile& file);

// Asked before anything is discarded; false keeps every edit.
using RevertConfirmation = std::function<bool()>;

enum class RevertResult {
    Reverted,   // no temporary pack is left: reload pack `shown.pack`, show frame `shown.frame`
                // again when it is above 0 and within the pack's frames, and clear save and revert
    Cancelled,  // the confirmation said no: nothing changed
    Failed,     // a temporary pack could not be deleted, or a failed save is still to be finished
                // (a message has been shown); reload as for Reverted, which finds what is left
                // and enables save and revert again
};

// Deletes every temporary pack of the data file; the in-memory edits go with the reload. After
// a save that failed once it had written into the data file (engine::AppendUnfinished), nothing
// is asked or deleted until a load or save finishes it.
RevertResult RevertEdits(const OpenDataFile& file, const RevertConfirmation& confirmed);

}  // namespace content
