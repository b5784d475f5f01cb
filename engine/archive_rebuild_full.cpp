// The full rewrite: every entry, from its temporary pack or from the old data file, is written
// into a new data file at a multiple of 256, in index order.
#include "engine/archive_rebuild_steps.h"
#include "engine/temp_packs.h"
#include "engine/zlib_chunks.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"

namespace engine {

// Each record i takes its bytes from temporary pack i when that file exists, and otherwise from
// its range of the old data file; the decoded size comes from probing the pack, or else stays the
// record's own. The record gets the unpadded length, and the buffer is then padded to a multiple
// of 256 before writing, so the next entry starts aligned: a 300-byte entry at 0 is written as 512
// bytes, and the next one starts at 512.
Outcome RewriteAllEntries(IndexImage& image, const RebuildPaths& paths,
                          const std::filesystem::path& newDataFile) {
    // This may be nullopt; ReadDataRange then yields bytes only for entries whose stored size is
    // 0.
    const std::optional<platform::File> data =
        platform::File::Open(paths.dataFile, platform::FileAccess::Read);
    std::optional<platform::File> out = platform::File::Open(newDataFile, platform::FileAccess::CreateEmpty);
    if (!out) return {};
    std::uint64_t position = 0;
    for (std::uint64_t i = 0; i < image.RecordCount(); ++i) {
        const IndexEntry entry = image.Record(i);
        const std::filesystem::path tempPack = TempPackPath(paths.folder, i);
        ReportedBytes read;
        std::uint64_t decodedSize = entry.decodedSize;
        if (platform::IsRegularFile(tempPack)) {
            read.result = platform::ReadWholeFile(tempPack);
            if (read.result) decodedSize = ProbeReplacementFile(*read.result, image.Order());
        } else {
            read = ReadDataRange(data, entry.offset, entry.storedSize);
        }
        std::optional<ByteBuffer>& bytes = read.result;
        // Stops with the new file half written; the caller removes it.
        if (!bytes) return {false, std::move(read.failures)};
        const std::uint64_t length = bytes->size();
        // With entry 0 empty, position is still 0, so a non-empty entry 1 is put at 256 rather
        // than at 0.
        position = PlaceEntry(position, i, decodedSize, kFullRewriteAlignment);
        image.SetRecord(i, position, decodedSize, length);
        bytes->resize(static_cast<std::size_t>(AlignUp(length, kFullRewriteAlignment)));
        if (!bytes->empty() && !out->WriteAt(position, *bytes)) return {};
        position += bytes->size();
    }
    // Truncate drops any bytes behind the last padded entry, which an existing file could hold.
    return {out->Truncate(position) && out->Flush(), {}};
}

}  // namespace engine
