#pragma once
// Rebuilding the data file and the index from the temporary packs. The temporary packs are the
// journal of a rebuild: they are deleted by the caller only after it succeeded. A rebuild that
// was cut short leaves marks beside the index (rebuild_journal.h) by which the next load of the
// index completes or undoes it, so the data file and the index open as one generation; the
// edits it was to save are still in the temporary packs for the next rebuild.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/archive_index.h"

namespace engine {

enum class RebuildMode {
    Append,       // changed packs behind the unchanged start of the data file
    FullRewrite,  // a new data file with every entry, renamed over the old one
};

// The mode a pack-mode setting selects: 0 the full rewrite, anything else the append mode.
RebuildMode RebuildModeFromPackMode(std::uint32_t packMode);

enum class RebuildResult {
    Rebuilt,
    IndexUnreadable,
    ForeignTempPacks,    // the folder's marker names another data file
    ByteOrderWouldFlip,  // record 0's new decoded size would make the index read in the other order
    Failed,              // a read or write failed; the index file is as it was
};

// What a rebuild gives, and the boxes to show for it: on any result but Rebuilt the refusal or
// failure; after Rebuilt, what the reload of the index had to say, if anything.
using RebuildOutcome = Reported<RebuildResult>;

// Makes the data file of `index` and its index file hold every temporary pack of `folder`,
// then reloads `index`. On any result but Rebuilt the index file is unchanged and the temporary
// packs are all still needed; when an append had already written behind base, AppendUnfinished
// holds until a load or a rebuild finishes it. Shows no box.
RebuildOutcome RebuildArchive(CArchiveIndex& index, const std::filesystem::path& folder, RebuildMode mode);

// Finishes a full rewrite that was cut short after its new files were complete, or removes
// the new files of one cut short before; does an append that was cut short after it began to
// write behind base again from its temporary packs. Not done when that fails, with the
// allocation failure that stopped it, if any; not done either, with nothing changed and the
// mark kept, when the data file is missing or shorter than the entries the append keeps or
// copies from it, or the mark names no folder of this data file. Shows no box.
Outcome CompleteInterruptedRebuild(const std::string& indexPath);

// Whether an append of the index's data file began to write behind base and is not finished:
// the temporary packs then hold the only copies of some entries, and none may be deleted.
bool AppendUnfinished(const std::string& indexPath);

}  // namespace engine
