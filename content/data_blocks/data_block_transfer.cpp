/*
 * Finds where a pack is stored and moves it between the data file and a standalone block file.
 * LocateStoredEntry checks sizes so later reads stay inside the data file and fit 32-bit lengths.
 * ExportDataBlockFile decodes the entry and replaces the target. ImportDataBlockFile reads a
 * block, encodes it like the stored entry and writes it as a temporary pack. Failures the engine's
 * read and encode calls report travel back in each result instead of being shown here.
 */
#include "content/data_blocks/data_block_transfer.h"

#include <limits>
#include <optional>
#include <vector>

#include "content/temp_pack_writer.h"
#include "engine/stored_entry.h"
#include "engine/temp_packs.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/path_text.h"

namespace content {
namespace {

// Entry and block lengths are 32-bit words; anything longer is refused, never cut.
constexpr std::uint64_t kMaxBlockLength = std::numeric_limits<std::uint32_t>::max();

// Writes only after ClaimTempPackFolderFor has claimed the folder for this data file. The pack
// number is 1-based and the temporary pack 0-based, so pack 3 becomes temporary pack 2.
DataBlockResult WriteTempPack(const OpenDataFile& file, std::uint32_t pack, std::span<const std::uint8_t> bytes) {
    const std::filesystem::path folder = engine::TempPackFolder(file.dataFileName);
    switch (ClaimTempPackFolderFor(folder, file.dataFilePath, pack)) {
        case TempPackClaim::Claimed:
            return platform::ReplaceFileAtomically(engine::TempPackPath(folder, pack - 1), bytes)
                       ? DataBlockResult::Done
                       : DataBlockResult::TempPackUnwritable;
        case TempPackClaim::ForeignFolder:
            return DataBlockResult::ForeignTempPacks;
        case TempPackClaim::Refused:
            break;
    }
    // A Refused claim is reported like a failed write.
    return DataBlockResult::TempPackUnwritable;
}

}  // namespace

LocatedEntry LocateStoredEntry(const engine::CArchiveIndex& index, const OpenDataFile& file,
                               std::uint32_t pack) {
    const bool isLooseFile = file.looseFile;
    LocatedEntry located;
    located.entry.order = index.Order();
    // A loose file is its own data file; an archive's packs lie in the index's bin file.
    located.entry.dataFile = platform::PathFromUtf8(isLooseFile ? file.dataFilePath : index.GetBinPath());
    const std::optional<std::uint64_t> dataSize = platform::FileSize(located.entry.dataFile);
    // An unknown size counts as unreadable. A loose file must also fit the 32-bit length:
    // 4294967296 bytes is refused, 4294967295 is not.
    if (!dataSize || (isLooseFile && *dataSize > kMaxBlockLength)) {
        located.lookup = StoredEntryLookup::DataFileUnreadable;
        return located;
    }
    // A loose file is one entry covering the whole file from offset 0.
    if (isLooseFile) {
        located.entry.length = static_cast<std::uint32_t>(*dataSize);
        return located;
    }
    // Pack numbers run from 1 to PackCount.
    if (pack < 1 || pack > index.PackCount()) {
        located.lookup = StoredEntryLookup::RecordUnusable;
        return located;
    }
    const engine::IndexEntry& record = index.Pack(pack);
    // The offset is tested first, so size − offset cannot wrap. For example, size 1000, offset 900
    // and stored size 200 fails because 200 > 100.
    const bool fits = record.storedSize <= kMaxBlockLength && record.offset <= *dataSize &&
                      record.storedSize <= *dataSize - record.offset;
    if (!fits) {
        located.lookup = StoredEntryLookup::RecordUnusable;
        return located;
    }
    located.entry.offset = record.offset;
    located.entry.length = static_cast<std::uint32_t>(record.storedSize);
    return located;
}

engine::Reported<DataBlockResult> ExportDataBlockFile(const StoredEntry& entry,
                                                      const std::filesystem::path& target) {
    // Decodes with the archive's byte order. Its failures go back to the caller, not into a box
    // here.
    engine::ReportedBytes block = engine::ReadStoredEntry(entry.dataFile, entry.offset, entry.length, entry.order);
    if (!block.result) return {DataBlockResult::EntryUnreadable, std::move(block.failures)};
    return {platform::ReplaceFileAtomically(target, *block.result) ? DataBlockResult::Done
                                                                   : DataBlockResult::BlockUnwritable,
            std::move(block.failures)};
}

engine::Reported<DataBlockResult> ImportDataBlockFile(const std::filesystem::path& block,
                                                      const StoredEntry& entry, const OpenDataFile& file,
                                                      std::uint32_t pack) {
    // The size is checked before reading, so a block over the 32-bit limit is never loaded whole.
    const std::optional<std::uint64_t> size = platform::FileSize(block);
    if (!size || *size > kMaxBlockLength) return {DataBlockResult::BlockUnreadable, {}};
    const std::optional<std::vector<std::uint8_t>> bytes = platform::ReadWholeFile(block);
    if (!bytes) return {DataBlockResult::BlockUnreadable, {}};
    // The stored entry decides the encoding; the block's own bytes are taken as they are.
    engine::ReportedBytes encoded =
        engine::EncodeLikeStored(entry.dataFile, entry.offset, entry.length, *bytes, entry.order);
    if (!encoded.result) return {DataBlockResult::EntryUnreadable, std::move(encoded.failures)};
    // Failures reported while encoding are kept even when the temporary pack is written.
    return {WriteTempPack(file, pack, *encoded.result), std::move(encoded.failures)};
}

}  // namespace content
