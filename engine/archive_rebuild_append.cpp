// The append mode: the data file up to `base` (the end of part 0's last stored entry) is never
// touched; every temporary pack is written behind it, back to back, in index order.
#include "engine/archive_rebuild.h"
#include "engine/archive_rebuild_steps.h"
#include "engine/rebuild_journal.h"
#include "engine/temp_packs.h"
#include "engine/zlib_chunks.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/path_text.h"

namespace engine {
namespace {

// Part 0's last stored entry, whose end (rounded up) is base; none when part 0 stores nothing.
std::optional<IndexEntry> BaseEntry(const IndexImage& image) {
    for (std::uint64_t i = image.PartZeroLength(); i-- > 0;) {
        const IndexEntry entry = image.Record(i);
        if (entry.storedSize > 0) return entry;
    }
    return std::nullopt;
}

// Whether the data file holds every byte the append keeps or copies: the bytes up to base's
// entry, which stay where they are, and every entry without a temporary pack, which is either
// left for the next load or copied into one. A data file that is missing or shorter than the
// index claims was damaged after the index was written; appending to it would make up the
// missing bytes, so nothing at all is done and the user can restore the file.
bool DataFileHoldsKeptEntries(const IndexImage& image, const RebuildPaths& paths,
                              const std::optional<IndexEntry>& baseEntry) {
    const std::uint64_t length =
        platform::IsRegularFile(paths.dataFile) ? platform::FileSize(paths.dataFile).value_or(0) : 0;
    if (baseEntry && !EntryFitsIn(*baseEntry, length)) return false;
    for (std::uint64_t i = 0; i < image.RecordCount(); ++i) {
        const IndexEntry entry = image.Record(i);
        if (!EntryFitsIn(entry, length) && !platform::IsRegularFile(TempPackPath(paths.folder, i)))
            return false;
    }
    return true;
}

bool ReachesPast(const IndexEntry& entry, std::uint64_t base) {
    return entry.storedSize > 0 && (entry.offset >= base || entry.storedSize > base - entry.offset);
}

// Entries with bytes behind base and no temporary pack of their own would be overwritten:
// they get one first, a copy of their stored bytes.
Outcome SaveOverwrittenEntries(const IndexImage& image, const RebuildPaths& paths, std::uint64_t base) {
    const std::optional<platform::File> data =
        platform::File::Open(paths.dataFile, platform::FileAccess::Read);
    bool claimed = false;
    for (std::uint64_t i = 0; i < image.RecordCount(); ++i) {
        const IndexEntry entry = image.Record(i);
        const std::filesystem::path tempPack = TempPackPath(paths.folder, i);
        if (!ReachesPast(entry, base) || platform::IsRegularFile(tempPack)) continue;
        if (!data) return {};
        if (!claimed && !ClaimTempPackFolder(paths.folder, paths.indexPath)) return {};
        claimed = true;
        ReportedBytes bytes = ReadDataRange(data, entry.offset, entry.storedSize);
        if (!bytes.result) return {false, std::move(bytes.failures)};
        if (!platform::ReplaceFileAtomically(tempPack, *bytes.result)) return {};
    }
    return {true, {}};
}

// Phase 2: every temporary pack behind base, back to back. `dataChanged` is raised before the
// first write to the data file, which a failed write may already have changed.
bool AppendTempPacks(IndexImage& image, const RebuildPaths& paths, std::uint64_t base, bool& dataChanged) {
    std::optional<platform::File> data =
        platform::File::Open(paths.dataFile, platform::FileAccess::CreateOrOpen);
    if (!data) return false;
    std::uint64_t position = base;
    for (std::uint64_t i = 0; i < image.RecordCount(); ++i) {
        const std::filesystem::path tempPack = TempPackPath(paths.folder, i);
        if (!platform::IsRegularFile(tempPack)) continue;
        const std::optional<std::vector<std::uint8_t>> bytes = platform::ReadWholeFile(tempPack);
        if (!bytes) return false;
        const std::uint64_t decodedSize = ProbeReplacementFile(*bytes, image.Order());
        position = PlaceEntry(position, i, decodedSize, kAppendAlignment);
        image.SetRecord(i, position, decodedSize, bytes->size());
        dataChanged = dataChanged || !bytes->empty();
        if (!bytes->empty() && !data->WriteAt(position, *bytes)) return false;
        position += bytes->size();
    }
    dataChanged = true;
    return data->Truncate(position) && data->Flush();
}

}  // namespace

Outcome InstallAppend(IndexImage& image, const RebuildPaths& paths) {
    // A rebuild never appends for an index without records (it leaves the data file alone), so
    // a mark beside such an index stands beside a damaged one, by which the data file would be cut.
    if (image.RecordCount() == 0) return {};
    const std::optional<IndexEntry> baseEntry = BaseEntry(image);
    if (!DataFileHoldsKeptEntries(image, paths, baseEntry)) return {};
    const std::uint64_t base =
        baseEntry ? AlignUp(baseEntry->offset + baseEntry->storedSize, kAppendAlignment) : 0;
    // An append that finds the mark standing redoes one that an earlier attempt began.
    const bool resumed = AppendUnfinished(paths.indexPath);
    // Until the mark stands nothing behind base is touched; from then on every entry there is
    // held by a temporary pack, from which an append cut short is done again.
    Outcome saved = SaveOverwrittenEntries(image, paths, base);
    if (!saved) return saved;
    if (!MarkAppendStarted(paths)) return {};
    bool dataChanged = false;
    if (AppendTempPacks(image, paths, base, dataChanged) &&
        platform::ReplaceFileAtomically(platform::PathFromUtf8(paths.indexPath), image.Bytes()))
        return {EndAppend(paths), {}};
    // Once the data file behind base may have changed, the old index no longer reads it and the
    // temporary packs hold the only copies of its entries: the mark stays, so that the next load
    // or save finishes the append and a revert cannot delete them first. Otherwise the archive
    // is as it was.
    if (!resumed && !dataChanged) EndAppend(paths);
    return {};
}

}  // namespace engine
