#include "content/batch/batch_exports.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/batch/batch_export_items.h"
#include "content/batch/batch_names.h"
#include "content/batch/batch_state.h"
#include "content/frame_messages.h"
#include "content/temp_pack_writer.h"
#include "engine/archive_byte_order.h"
#include "platform/file.h"
#include "platform/path_text.h"

namespace content {
namespace {

using ItemWriter = std::function<ItemExport(const engine::PackNode&, const std::filesystem::path&)>;
using ItemList = std::vector<engine::PackLocator> engine::CPackTree::*;

struct ExportRange {
    std::uint64_t first = 1;
    std::uint64_t last = 0;
};

// Every worker starts the same way: packs begun of packs in the range, the bar at 0. The range
// is held to the packs of the file, so that no number outside it reaches the view or the index.
ExportRange StartExport(BatchContext& context) {
    const ExportRange range{std::max<std::uint64_t>(g_nRangeFirst.load(), 1),
                            std::min<std::uint64_t>(g_nRangeLast.load(), context.file.packCount)};
    const std::uint32_t total =
        range.last >= range.first ? static_cast<std::uint32_t>(range.last - range.first + 1) : 0;
    g_nProgressTotal = total;
    g_nProgressDone = 0;
    context.progress.SetRange(total);
    context.progress.SetPosition(0);
    return range;
}

bool AbortRequested() { return g_bAbort.load(); }

// The first load replaces the current pack in memory, so its edits go to its temporary pack
// first; when they cannot, nothing is loaded and the export ends (the writer has said why).
bool KeepEditsOfCurrentPack(BatchContext& context) {
    if (!context.currentPack.root.modified) return true;
    return WritePackToTempPack(context.currentPack, context.file.dataFileName, context.file.dataFilePath,
                               context.shownPack) == TempPackWrite::Written;
}

// The pack loop of the picture, sound and model exports: each pack of the range is loaded
// through the view, and each item of `list` is written to its numbered file.
void ExportItemsOfRange(BatchContext& context, ItemList list, std::string_view extension,
                        const ItemWriter& write) {
    const ExportRange range = StartExport(context);
    if (!KeepEditsOfCurrentPack(context)) return;
    const std::string folder = BatchFolderWithSeparator(g_strBatchFolder.Get());
    for (std::uint64_t pack = range.first; pack <= range.last && !AbortRequested(); ++pack) {
        const std::uint32_t packNumber = static_cast<std::uint32_t>(pack);
        ++g_nProgressDone;
        context.view.LoadPack(packNumber);
        const std::vector<engine::PackLocator>& items = context.currentPack.*list;
        for (std::size_t item = 1; item <= items.size() && !AbortRequested(); ++item) {
            if (const engine::PackNode* node = context.currentPack.Resolve(items[item - 1])) {
                const std::string name =
                    BatchItemFileName(folder, packNumber, static_cast<std::uint32_t>(item), extension);
                write(*node, platform::PathFromUtf8(name));
            }
            context.progress.ShowProgress();
        }
        context.progress.SetPosition(g_nProgressDone);
    }
}

// Where pack `pack` is stored as the data file last saved it: its index entry, or the whole
// loose file.
struct StoredPack {
    std::filesystem::path source;
    std::uint64_t offset = 0;
    std::uint32_t length = 0;
};

std::optional<StoredPack> StoredPackOf(const BatchContext& context, std::uint32_t pack) {
    if (context.file.looseFile) {
        // The whole file is the pack; one that cannot be measured or is too long for an entry
        // is not exported.
        const std::filesystem::path file = platform::PathFromUtf8(context.file.dataFilePath);
        const std::optional<std::uint64_t> size = platform::FileSize(file);
        if (!size || *size > std::numeric_limits<std::uint32_t>::max()) {
            ShowFrameMessage(kExportFailedText, context.file.dataFilePath);
            return std::nullopt;
        }
        return StoredPack{file, 0, static_cast<std::uint32_t>(*size)};
    }
    if (pack == 0 || pack > context.index.PackCount()) return std::nullopt;
    const engine::IndexEntry& entry = context.index.Pack(pack);
    return StoredPack{platform::PathFromUtf8(context.index.GetBinPath()), entry.offset,
                      static_cast<std::uint32_t>(entry.storedSize)};
}

}  // namespace

void BatchExportPictures(BatchContext& context) {
    const engine::ByteOrder order = engine::ArchiveByteOrder();
    ExportItemsOfRange(context, &engine::CPackTree::frames, kBatchPictureExtension,
                       [order](const engine::PackNode& node, const std::filesystem::path& file) {
                           return ExportPictureItem(node, order, file);
                       });
}

void BatchExportSounds(BatchContext& context) {
    ExportItemsOfRange(context, &engine::CPackTree::sounds, kBatchSoundExtension, ExportSoundItem);
}

void BatchExportModels(BatchContext& context) {
    ExportItemsOfRange(context, &engine::CPackTree::models, kBatchModelExtension, ExportModelItem);
}

void BatchExportDataBlocks(BatchContext& context) {
    // The packs as the data file holds them: no pack is loaded, temporary packs are not read.
    const ExportRange range = StartExport(context);
    const std::string folder = g_strBatchFolder.Get();
    for (std::uint64_t pack = range.first; pack <= range.last && !AbortRequested(); ++pack) {
        const std::uint32_t packNumber = static_cast<std::uint32_t>(pack);
        ++g_nProgressDone;
        if (const std::optional<StoredPack> stored = StoredPackOf(context, packNumber))
            ExportDataBlock(stored->source, stored->offset, stored->length,
                            platform::PathFromUtf8(BatchDataBlockFileName(folder, packNumber)));
        context.progress.ShowProgress();
        context.progress.SetPosition(g_nProgressDone);
    }
}

}  // namespace content
