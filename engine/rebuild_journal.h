#pragma once
// The marks a rebuild leaves beside the index while the data file and the index may be of two
// generations, and the recovery that makes them one again. Loading the index runs the recovery
// first, so that no open ever pairs a data file with an index it does not belong to.
//
// Full rewrite: the new data file ("<data file>.new") and the new index (its side file) are
// written and flushed beside the old ones, then the commit mark ("<index>.commit") is made.
// Without the mark the new files may be incomplete: they are removed and the old generation
// stands. With it they are complete: they are renamed over the old ones, the data file first,
// each rename repeated until the mark is gone, and the new generation stands.
//
// Append: the data file behind base is rewritten in place, so the old index cannot stand once
// the first byte there is written. Before that, every entry with bytes behind base is held by a
// temporary pack (saved there first when it had none), and the append mark ("<index>.append",
// naming the temporary pack folder) is made. With the mark standing the append is done again
// from the temporary packs, up to the new index, and the mark removed: the new generation
// stands. An append that fails (a write, not a crash) after it began to write behind base leaves
// the mark standing too, so the next load or save finishes it. Without the mark the data file
// and the index are untouched. An append, first or done again, touches nothing while the data
// file lacks bytes the index says it keeps: no crash leaves that state, only damage, and the
// mark then stays until the file is restored.
#include <filesystem>
#include <string>

#include "engine/archive_rebuild_steps.h"

namespace engine {

std::filesystem::path NewDataFileFor(const std::filesystem::path& dataFile);
std::filesystem::path CommitMarkFor(const std::filesystem::path& indexFile);
std::filesystem::path AppendMarkFor(const std::filesystem::path& indexFile);

// Makes the append mark for a rebuild of `paths`, on the disk before it returns true.
bool MarkAppendStarted(const RebuildPaths& paths);
// Removes the append mark once the new index stands.
bool EndAppend(const RebuildPaths& paths);

// Renames the files of a committed full rewrite into place and removes its mark, or removes
// the new files of one that was not committed. False when a rename failed.
bool FinishFullRewrite(const std::string& indexPath);

}  // namespace engine
