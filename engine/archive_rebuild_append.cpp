// The append mode: the data file up to `base` (the end of part 0's last stored entry) is never
// touched; every temporary pack is written behind it, back to back, in index order.
#include "engine/archive_rebuild_steps.h"
#include "engine/temp_packs.h"
#include "engine/zlib_chunks.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"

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

}  // namespace

bool AppendTempPacks(IndexImage& image, const RebuildPaths& paths) {
    const std::uint64_t base = AppendBase(image);
    if (!SaveOverwrittenEntries(image, paths, base)) return false;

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

}  // namespace engine
