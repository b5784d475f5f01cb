/*
 * Picks where a pack's bytes are read from: the pack's temporary pack file, read whole, when the
 * temporary-pack folder may be used and holds that file; otherwise the entry the archive index
 * records in the data file. Each refusal shows its message box before returning nullopt, so
 * callers only test the optional. Pack numbers are 1-based, while temporary packs are numbered
 * from 0, so pack n is temporary pack n - 1.
 */
#include "workbench/core/pack_source.h"

#include <cstdio>
#include <limits>
#include <string>

#include "content/data_blocks/data_block_transfer.h"
#include "content/failure_boxes.h"
#include "engine/temp_packs.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "platform/path_text.h"
#include "workbench/core/translate.h"
#include "workbench/core/view_texts.h"

namespace workbench {
namespace {

// PackSource holds its length as 32 bits, so larger files are refused here and the cast in
// WholeFile never truncates.
constexpr std::uint64_t kMaxPackLength = std::numeric_limits<std::uint32_t>::max();

// The whole file as a source; nullopt after the file-error box.
std::optional<PackSource> WholeFile(const std::filesystem::path& path) {
    const std::optional<std::uint64_t> size = platform::FileSize(path);
    // An unreadable size and an oversized file end in the same file-error box.
    if (!size || *size > kMaxPackLength) {
        ShowFileError(path);
        return std::nullopt;
    }
    return PackSource{path, 0, static_cast<std::uint32_t>(*size)};
}

void ShowEntryRefused(std::uint32_t pack) {
    // snprintf cuts the translated text to 511 characters plus its terminator; the format takes
    // the pack number through %d, hence the int cast.
    char text[512];
    std::snprintf(text, sizeof text,
                  Translate("数据包 %d 的索引记录超出了数据文件的范围，该数据包无法读取！").c_str(),
                  static_cast<int>(pack));
    content::ShowWarning(text, {}, content::TextForm::AsItStands);
}

// The pack's entry in the data file, or the whole loose file.
std::optional<PackSource> StoredPackSource(const content::OpenArchive& archive, std::uint32_t pack) {
    const content::LocatedEntry located =
        content::LocateStoredEntry(archive.archiveIndex, archive.File(), pack);
    // Each of the three lookup results shows at most one message; the return after the switch is
    // reached only by a value outside the enumeration.
    switch (located.lookup) {
        case content::StoredEntryLookup::Found:
            return PackSource{located.entry.dataFile, located.entry.offset, located.entry.length};
        case content::StoredEntryLookup::DataFileUnreadable:
            ShowFileError(located.entry.dataFile);
            return std::nullopt;
        case content::StoredEntryLookup::RecordUnusable:
            ShowEntryRefused(pack);
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> UsableTempPackFolder(const content::OpenArchive& archive) {
    std::filesystem::path folder = engine::TempPackFolder(archive.strDataFileName);
    // Only a folder marked as another data file's is refused; any other owner result yields the
    // folder.
    if (engine::OwnerOfTempPackFolder(folder, archive.strDataFilePath) ==
        engine::TempPackFolderOwner::OtherFile)
        return std::nullopt;
    return folder;
}

bool AnyTempPack(const std::filesystem::path& folder, std::uint32_t packCount) {
    // A missing folder answers false without probing any pack; a packCount of 0 also gives false.
    if (!platform::IsFolder(folder)) return false;
    for (std::uint32_t entry = 0; entry < packCount; ++entry)
        if (platform::IsRegularFile(engine::TempPackPath(folder, entry))) return true;
    return false;
}

std::optional<PackSource> ChoosePackSource(const content::OpenArchive& archive, std::uint32_t pack) {
    // Pack 0 skips the temporary lookup, since pack - 1 would wrap to the largest index; pack 3
    // looks for temporary pack 2.
    if (const std::optional<std::filesystem::path> folder = UsableTempPackFolder(archive);
        folder && pack >= 1) {
        const std::filesystem::path tempPack = engine::TempPackPath(*folder, pack - 1);
        // A temporary pack that exists but cannot be sized gives nullopt; the stored entry is not
        // used in its place.
        if (platform::IsRegularFile(tempPack)) return WholeFile(tempPack);
    }
    return StoredPackSource(archive, pack);
}

}  // namespace workbench
