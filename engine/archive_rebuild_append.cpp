// The append mode: the data file up to `base` (the end of part 0's last stored entry) is never
// touched; every temporary pack is written behind it, back to back, in index order.
#include "engine/archive_rebuild_steps.h"
#include "engine/rebuild_journal.h"
#include "engine/temp_packs.h"
#include "engine/zlib_chunks.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/path_text.h"

namespace engine {
namespace {

std::uint64_t AppendBase(const IndexImage& image) {
    for (std::uint64_t i = image.PartZeroLength(); i-- > 0;) {
        const IndexEntry entry = image.Record(i);
        if (entry.storedSize > 0) return AlignUp(entry.offset + entry.storedSize, kAppendAlignment);
    }
    return 0;
}

bool ReachesPast(const IndexEntry& entry, std::uint64_t base) {
    return entry.storedSize > 0 && (entry.offset >= base || entry.storedSize > base - entry.offset);
}

// Entries with bytes behind base and no temporary pack of their own would be overwritten:
// they get one first, a copy of their stored bytes.
bool SaveOverwrittenEntries(const IndexImage& image, const RebuildPaths& paths, std::uint64_t base) {
    const std::optional<platform::File> data =
        platform::File::Open(paths.dataFile, platform::FileAccess::Read);
    bool claimed = false;
    for (std::uint64_t i = 0; i < image.RecordCount(); ++i) {
        const IndexEntry entry = image.Record(i);
        const std::filesystem::path tempPack = TempPackPath(paths.folder, i);
        if (!ReachesPast(entry, base) || platform::IsRegularFile(tempPack)) continue;
        if (!claimed && !ClaimTempPackFolder(paths.folder, paths.indexPath)) return false;
        claimed = true;
        const std::optional<ByteBuffer> bytes = ReadDataRange(data, entry.offset, entry.storedSize);
        if (!bytes || !platform::ReplaceFileAtomically(tempPack, *bytes)) return false;
    }
    return true;
}

// Phase 2: every temporary pack behind base, back to back.
bool AppendTempPacks(IndexImage& image, const RebuildPaths& paths, std::uint64_t base) {
    std::optional<platform::File> data =
        platform::File::Open(paths.dataFile, platform::FileAccess::CreateOrOpen);
    if (!data) return false;
    std::uint64_t position = base;
    for (std::uint64_t i = 0; i < image.RecordCount(); ++i) {
        const std::filesystem::path tempPack = TempPackPath(paths.folder, i);
        if (!platform::IsRegularFile(tempPack)) continue;
        const std::optional<std::vector<std::uint8_t>> bytes = platform::ReadWholeFile(tempPack);
        if (!bytes) return false;
        const std::uint64_t decodedSize = ProbeReplacementFile(*bytes);
        position = PlaceEntry(position, i, decodedSize, kAppendAlignment);
        image.SetRecord(i, position, decodedSize, bytes->size());
        if (!bytes->empty() && !data->WriteAt(position, *bytes)) return false;
        position += bytes->size();
    }
    return data->Truncate(position) && data->Flush();
}

}  // namespace

bool InstallAppend(IndexImage& image, const RebuildPaths& paths) {
    const std::uint64_t base = AppendBase(image);
    // Until the mark stands nothing behind base is touched; from then on every entry there is
    // held by a temporary pack, from which an append cut short by a crash is done again.
    if (!SaveOverwrittenEntries(image, paths, base) || !MarkAppendStarted(paths)) return false;
    if (AppendTempPacks(image, paths, base) &&
        platform::ReplaceFileAtomically(platform::PathFromUtf8(paths.indexPath), image.Bytes()))
        return EndAppend(paths);
    // A failure is reported to the caller, who keeps the temporary packs and rebuilds from them
    // again; until then every entry behind base reads from its temporary pack.
    EndAppend(paths);
    return false;
}

}  // namespace engine
