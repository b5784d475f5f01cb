#include "content/batch/batch_exports.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/batch/batch_export_items.h"
#include "content/batch/batch_names.h"
#include "content/batch/batch_report.h"
#include "content/batch/batch_state.h"
#include "content/data_blocks/data_block_transfer.h"
#include "content/failure_boxes.h"
#include "content/frames/frame_messages.h"
#include "content/temp_pack_writer.h"
#include "content/translate.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "platform/path_text.h"

namespace content {
namespace {

using ItemWriter = std::function<ItemExportResult(const engine::PackNode&, const std::filesystem::path&)>;
using ItemList = std::vector<engine::PackLocator> engine::CPackTree::*;

struct ExportRange {
    std::uint64_t first = 1;
    std::uint64_t last = 0;
};

// Every worker starts the same way: packs begun of packs in the range, the bar at 0. The range
// is held to the packs of the file, so that no number outside it reaches the view or the index.
ExportRange StartExport(BatchContext& context) {
    const ExportRange range{std::max<std::uint64_t>(context.request.nRangeFirst, 1),
                            std::min<std::uint64_t>(context.request.nRangeLast, context.file.packCount)};
    const std::uint32_t total =
        range.last >= range.first ? static_cast<std::uint32_t>(range.last - range.first + 1) : 0;
    context.counters.nProgressTotal = total;
    context.counters.nProgressDone = 0;
    context.progress.SetRange(total);
    context.progress.SetPosition(0);
    return range;
}

// How far an export has come: what it wrote and what failed. It stops when the user aborts, or
// when the folder takes no file at all, where every later write would fail as well.
class ExportRun {
  public:
    ExportRun(std::string folder, const BatchCounters& counters)
        : m_folder(std::move(folder)), m_report(platform::PathFromUtf8(m_folder)), m_counters(counters) {}

    const std::string& Folder() const { return m_folder; }

    // Tested before every pack and item that follows.
    bool GoesOn() {
        if (m_stopped) return false;
        if (m_counters.bAbort.load()) m_aborted = true;
        return !m_aborted;
    }

    void Record(const std::filesystem::path& file, const ItemExportResult& result) {
        switch (result.outcome) {
            case ItemExport::Written:
                ++m_report.filesDone;
                return;
            case ItemExport::Skipped:
                return;
            case ItemExport::Unwritable:
                if (!FolderTakesFiles(platform::PathFromUtf8(m_folder))) {
                    m_stopped = true;
                    return;
                }
                break;
            case ItemExport::Failed:
                break;
        }
        m_report.Fail(file, result.reason, result.detail);
    }

    void Fail(const std::filesystem::path& file, std::string_view reason) { m_report.Fail(file, reason); }

    // One message when the export was stopped, aborted, or had failures; none when it wrote all.
    void Finish() const {
        const std::string result =
            FormatTranslated(kExportResultText, {m_report.filesDone, m_report.FailureCount()});
        if (m_stopped) {
            ShowBatchResult({Translate(kExportFolderUnwritableText) + m_folder, result}, true);
            return;
        }
        const std::string list = m_report.WriteFailureList(kExportFailureListName);
        if (m_aborted) {
            const std::string aborted = FormatTranslated(
                kExportAbortedText, {m_counters.nProgressDone.load(), m_counters.nProgressTotal.load(),
                                     m_report.filesDone, m_report.FailureCount()});
            ShowBatchResult({aborted, list}, m_report.FailureCount() > 0);
        } else if (m_report.FailureCount() > 0) {
            ShowBatchResult({result, list}, true);
        }
    }

  private:
    // A file can be made in the folder: written, then removed again.
    static bool FolderTakesFiles(const std::filesystem::path& folder) {
        const std::filesystem::path probe = folder / kWriteProbeName;
        if (!platform::ReplaceFileUnflushed(probe, {})) return false;
        platform::RemoveFile(probe);
        return true;
    }

    static constexpr std::string_view kWriteProbeName = "quarnel-write-test.tmp";

    std::string m_folder;
    BatchReport m_report;
    const BatchCounters& m_counters;
    bool m_aborted = false;
    bool m_stopped = false;
};

// The first load replaces the current pack in memory, so its edits go to its temporary pack
// first; when they cannot, nothing is loaded and the export ends (the writer has said why).
bool KeepEditsOfCurrentPack(BatchContext& context) {
    if (!context.currentPack.root.modified) return true;
    const engine::Reported<TempPackWrite> write = WritePackToTempPack(
        context.currentPack, context.file.dataFileName, context.file.dataFilePath, context.shownPack);
    ShowFailures(write.failures);
    return write == TempPackWrite::Written;
}

// The pack loop of the picture, sound and model exports: each pack of the range is loaded
// through the view, and each item of `list` is written to its numbered file.
void ExportItemsOfRange(BatchContext& context, ItemList list, std::string_view extension,
                        const ItemWriter& write) {
    const ExportRange range = StartExport(context);
    if (!KeepEditsOfCurrentPack(context)) return;
    ExportRun run(BatchFolderWithSeparator(context.request.strBatchFolder), context.counters);
    for (std::uint64_t pack = range.first; pack <= range.last && run.GoesOn(); ++pack) {
        const std::uint32_t packNumber = static_cast<std::uint32_t>(pack);
        ++context.counters.nProgressDone;
        context.view.LoadPack(packNumber);
        const std::vector<engine::PackLocator>& items = context.currentPack.*list;
        for (std::size_t item = 1; item <= items.size() && run.GoesOn(); ++item) {
            if (const engine::PackNode* node = context.currentPack.Resolve(items[item - 1])) {
                const std::filesystem::path file = platform::PathFromUtf8(
                    BatchItemFileName(run.Folder(), packNumber, static_cast<std::uint32_t>(item), extension));
                run.Record(file, write(*node, file));
            }
            context.progress.ShowProgress();
        }
        context.progress.SetPosition(context.counters.nProgressDone);
    }
    run.Finish();
}

// Where pack `pack` is stored as the data file last saved it: its index entry, or the whole
// loose file. A loose file that cannot be measured or is too long for an entry fails itself; a
// record the data file cannot hold fails as a read of the data file for `file`.
std::optional<StoredEntry> StoredPackOf(const BatchContext& context, std::uint32_t pack,
                                        const std::filesystem::path& file, ExportRun& run) {
    const LocatedEntry located = LocateStoredEntry(context.index, context.file, pack);
    if (located.lookup == StoredEntryLookup::Found) return located.entry;
    if (context.file.looseFile)
        run.Fail(located.entry.dataFile, kExportFailedText);
    else
        run.Record(file,
                   {ItemExport::Failed, kFileUnreadableText, platform::Utf8FromPath(located.entry.dataFile)});
    return std::nullopt;
}

}  // namespace

void BatchExportPictures(BatchContext& context) {
    const engine::ByteOrder order = context.index.Order();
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
    ExportRun run(context.request.strBatchFolder, context.counters);
    for (std::uint64_t pack = range.first; pack <= range.last && run.GoesOn(); ++pack) {
        const std::uint32_t packNumber = static_cast<std::uint32_t>(pack);
        ++context.counters.nProgressDone;
        const std::filesystem::path file =
            platform::PathFromUtf8(BatchDataBlockFileName(run.Folder(), packNumber));
        if (const std::optional<StoredEntry> stored = StoredPackOf(context, packNumber, file, run))
            run.Record(file,
                       ExportDataBlock(stored->dataFile, stored->offset, stored->length, stored->order, file));
        context.progress.ShowProgress();
        context.progress.SetPosition(context.counters.nProgressDone);
    }
    run.Finish();
}

}  // namespace content
