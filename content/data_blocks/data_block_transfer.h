#pragma once
// A data block is one whole pack as a file: the pack's bytes after decoding, with no header of
// its own. These are the two moves of a pack between the data file and such a file, shared by
// the data-block commands and the batch workers. They show no box: a read's failure comes back
// with the result for the caller to show (the engine's codecs still show theirs).
#include <cstdint>
#include <filesystem>
#include <string>

#include "content/save_revert.h"
#include "engine/archive_index.h"

namespace content {

// Where a pack is stored in the data file; its temporary pack and any edit in memory aside.
struct StoredEntry {
    std::filesystem::path dataFile;  // the archive's data file, or the loose file itself
    std::uint64_t offset = 0;
    std::uint32_t length = 0;
    engine::ByteOrder order = engine::ByteOrder::Little;  // the archive's, for its codec headers
};

enum class StoredEntryLookup {
    Found,
    DataFileUnreadable,  // the data file is missing, or a loose file of 4 GiB or more
    RecordUnusable,      // no such pack, or its record lies outside the data file or is 4 GiB or more
};

struct LocatedEntry {
    StoredEntryLookup lookup = StoredEntryLookup::Found;
    StoredEntry entry;  // meaningful when found; dataFile names the file either way
};

// The stored entry of pack `pack` (1-based) of `file`: for a loose file the whole file, else
// the record of `index` in the archive's data file, checked against that file's size.
LocatedEntry LocateStoredEntry(const engine::CArchiveIndex& index, const OpenDataFile& file,
                               std::uint32_t pack);

enum class DataBlockResult {
    Done,
    BlockUnreadable,     // import: the ".data" file could not be read, or is 4 GiB or more
    EntryUnreadable,     // the stored entry could not be read (its failure comes with it), or not encoded
    TempPackUnwritable,  // import: the temporary pack could not be written; any old one is whole
    ForeignTempPacks,    // import: the folder holds another data file's edits and is not used
    BlockUnwritable,     // export: the file could not be written; any old file there is whole
};

// Writes the decoded stored entry to `target`, beside it first and then renamed over it.
engine::Reported<DataBlockResult> ExportDataBlockFile(const StoredEntry& entry,
                                                      const std::filesystem::path& target);

// Reads the data block `block` whole, encodes it the way `entry` is stored (a copy when it is
// not compressed) and makes it temporary pack `pack` - 1 of `file`, replacing any earlier one.
// Any bytes are taken as the pack; the compression always comes from the data file.
engine::Reported<DataBlockResult> ImportDataBlockFile(const std::filesystem::path& block,
                                                      const StoredEntry& entry, const OpenDataFile& file,
                                                      std::uint32_t pack);

}  // namespace content
