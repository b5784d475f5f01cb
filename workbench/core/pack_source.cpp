#include "workbench/core/pack_source.h"

#include <cstdio>
#include <limits>
#include <string>

#include "engine/engine_globals.h"
#include "engine/temp_packs.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "platform/message_sink.h"
#include "platform/path_text.h"
#include "workbench/core/translate.h"
#include "workbench/core/view_globals.h"
#include "workbench/core/view_texts.h"
#include "workbench/core/workbench_globals.h"

namespace workbench {
namespace {

constexpr std::uint64_t kMaxPackLength = std::numeric_limits<std::uint32_t>::max();

// The whole file as a source; nullopt after the file-error box.
std::optional<PackSource> WholeFile(const std::filesystem::path& path) {
    const std::optional<std::uint64_t> size = platform::FileSize(path);
    if (!size || *size > kMaxPackLength) {
        ShowFileError(path);
        return std::nullopt;
    }
    return PackSource{path, 0, static_cast<std::uint32_t>(*size)};
}

void ShowEntryRefused(std::uint32_t pack) {
    char text[512];
    std::snprintf(text, sizeof text,
                  Translate("数据包 %d 的索引记录超出了数据文件的范围，该数据包无法读取！").c_str(),
                  static_cast<int>(pack));
    platform::ShowMessage({platform::MessageForm::Application, text, "", platform::MessageButtons::Ok,
                           platform::MessageIcon::Warning});
}

std::optional<PackSource> ArchiveEntry(std::uint32_t pack) {
    const engine::CArchiveIndex& index = engine::g_archiveIndex;
    if (pack < 1 || pack > index.PackCount()) {
        ShowEntryRefused(pack);
        return std::nullopt;
    }
    const std::filesystem::path dataPath = platform::PathFromUtf8(index.GetBinPath());
    const std::optional<std::uint64_t> dataSize = platform::FileSize(dataPath);
    if (!dataSize) {
        ShowFileError(dataPath);
        return std::nullopt;
    }
    const engine::IndexEntry& entry = index.Pack(pack);
    const bool fits = entry.storedSize <= kMaxPackLength && entry.offset <= *dataSize &&
                      entry.storedSize <= *dataSize - entry.offset;
    if (!fits) {
        ShowEntryRefused(pack);
        return std::nullopt;
    }
    return PackSource{dataPath, entry.offset, static_cast<std::uint32_t>(entry.storedSize)};
}

}  // namespace

std::optional<std::filesystem::path> UsableTempPackFolder() {
    std::filesystem::path folder = engine::TempPackFolder(g_strDataFileName);
    if (engine::OwnerOfTempPackFolder(folder, g_strDataFilePath) == engine::TempPackFolderOwner::OtherFile)
        return std::nullopt;
    return folder;
}

bool AnyTempPack(const std::filesystem::path& folder, std::uint32_t packCount) {
    if (!platform::IsFolder(folder)) return false;
    for (std::uint32_t entry = 0; entry < packCount; ++entry)
        if (platform::IsRegularFile(engine::TempPackPath(folder, entry))) return true;
    return false;
}

std::optional<PackSource> ChoosePackSource(std::uint32_t pack) {
    if (const std::optional<std::filesystem::path> folder = UsableTempPackFolder(); folder && pack >= 1) {
        const std::filesystem::path tempPack = engine::TempPackPath(*folder, pack - 1);
        if (platform::IsRegularFile(tempPack)) return WholeFile(tempPack);
    }
    if (g_bLooseFile) return WholeFile(platform::PathFromUtf8(g_strDataFilePath));
    return ArchiveEntry(pack);
}

}  // namespace workbench
