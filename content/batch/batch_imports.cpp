#include "content/batch/batch_imports.h"

#include <string>

#include "content/batch/batch_change_log.h"
#include "content/batch/batch_item_rules.h"
#include "content/batch/batch_names.h"
#include "content/batch/batch_report.h"
#include "content/batch/batch_state.h"
#include "content/data_blocks/data_block_transfer.h"
#include "content/failure_boxes.h"
#include "content/frames/frame_messages.h"
#include "content/temp_pack_writer.h"
#include "content/textures/texture_converter.h"
#include "content/translate.h"
#include "engine/temp_packs.h"
#include "platform/path_text.h"

namespace content {
namespace {

inline constexpr std::string_view kImportStoppedText =
    "批量导入已停止，数据文件没有重构。已写入临时数据包的修改仍然保留，可以保存。\n";
// Followed by the pack begun and the pack count: "导入  41/310".
inline constexpr std::string_view kImportPackText = "导入  ";

// What an import has done so far, for the message at its end.
struct ImportRun {
    std::string folder;  // as the user gave it
    BatchReport report;
    bool anyFileFound = false;  // some pack had a file to import
};

void ShowImportStatus(BatchContext& context, std::string text) {
    context.counters.strProgressStatus.Set(text);
    context.progress.ShowStatus(text);
}

// The bar counts the packs of the whole file, and the text names the pack begun.
void ShowPackBegun(BatchContext& context, std::uint32_t pack) {
    ShowImportStatus(context, Translate(kImportPackText) + std::to_string(pack) + "/" +
                                  std::to_string(context.file.packCount));
}

void StartProgress(BatchContext& context, std::uint32_t total) {
    context.counters.nProgressTotal = total;
    context.counters.nProgressDone = 0;
    context.progress.SetRange(total);
    context.progress.SetPosition(0);
}

void AdvanceProgress(BatchContext& context) {
    context.progress.SetPosition(++context.counters.nProgressDone);
}

bool WritePackOfImport(BatchContext& context, std::uint32_t packNumber) {
    const engine::Reported<TempPackWrite> write = WritePackToTempPack(
        context.currentPack, context.file.dataFileName, context.file.dataFilePath, packNumber);
    ShowFailures(write.failures);
    return write == TempPackWrite::Written;
}

// The one message an import ends with. `stopped` leads it when the import stopped before its
// rebuild; `rebuilt` says whether the data file now holds the packs the import wrote.
void ShowImportResult(const ImportRun& run, std::string_view stopped, bool rebuilt) {
    const std::string list = run.report.WriteFailureList(kImportFailureListName);
    if (stopped.empty() && !run.anyFileFound) {
        ShowBatchResult({Translate(kNothingToImportText) + run.folder}, false);
        return;
    }
    const std::string result = FormatTranslated(
        kImportResultText,
        {run.report.filesDone, run.report.FailureCount(), rebuilt ? run.report.packsWritten : 0});
    std::string lead = stopped.empty() ? std::string() : Translate(stopped);
    while (!lead.empty() && lead.back() == '\n') lead.pop_back();
    ShowBatchResult({lead, result, list}, !lead.empty() || !rebuilt || run.report.FailureCount() > 0);
}

// Steps shared by the four imports up to their pack loop. False when the import must not go
// on: the edited pack shown before it could not be written, and its edits are still in memory.
bool BeginImport(BatchContext& context) {
    context.busy = true;
    ShowImportStatus(context, Translate("初始化导入......"));
    DeleteChangeLog(context.programFolder);
    context.view.ClearCommandFlags();
    // The first load of the batch would drop an edit made by hand and not yet written.
    if (context.currentPack.root.modified && !WritePackOfImport(context, context.shownPack)) return false;
    ShowImportStatus(context, Translate("正在处理......"));
    StartProgress(context, context.file.packCount);
    return true;
}

// A temporary pack could not be written: nothing is rebuilt, and nothing is reloaded over the
// pack that still holds its edits.
void StopImport(BatchContext& context, const ImportRun& run) {
    ShowImportResult(run, kImportStoppedText, false);
    context.busy = false;
    context.view.ResumeAfterStop();
}

// The data file takes every temporary pack at once; they are deleted only after that succeeded,
// so a failed rebuild loses nothing and the next save finishes it.
void FinishImport(BatchContext& context, const ImportRun& run) {
    ShowImportStatus(context, Translate("重构数据文件  "));
    const std::filesystem::path folder = engine::TempPackFolder(context.file.dataFileName);
    const engine::Outcome committed =
        CommitTempPacks(context.index, folder, context.file, context.settings.packMode);
    ShowFailures(committed.failures);
    if (committed) {
        ShowImportStatus(context, Translate("删除临时文件"));
        DeleteCommittedTempPacks(folder, context.file);
    }
    ShowImportResult(run, {}, committed.done);
    context.busy = false;
    context.view.PostOpenDataFile();
}

struct ItemImportKind {
    std::vector<engine::PackLocator> engine::CPackTree::*items;
    std::string_view patterns[2];  // the pack filter: the second is tried when the first finds nothing
    bool showsEachItem;
    ItemImportResult (*rule)(BatchContext&, const BatchFolderFiles& folder, std::uint32_t pack,
                             std::uint32_t item, const engine::PackLocator& locator);
};

bool PackHasFiles(const ItemImportKind& kind, const BatchFolderFiles& folder, std::uint32_t pack) {
    for (std::string_view extension : kind.patterns)
        if (!extension.empty() && folder.AnyItemFileOfPack(pack, extension)) return true;
    return false;
}

// The items of the loaded pack `pack`; false when its temporary pack could not be written.
bool ImportItemsOfPack(BatchContext& context, const ItemImportKind& kind, const BatchFolderFiles& folder,
                       std::uint32_t pack, BatchReport& report) {
    context.view.LoadPack(pack);
    // A copy: the rules replace node data, never the lists, but the loop must not depend on it.
    const std::vector<engine::PackLocator> items = context.currentPack.*kind.items;
    for (std::uint32_t item = 1; item <= items.size(); ++item) {
        const ItemImportResult result = kind.rule(context, folder, pack, item, items[item - 1]);
        if (result.outcome == ItemImport::Refused) report.Fail(result.file, result.reason, result.detail);
        if (result.outcome != ItemImport::Replaced) continue;
        ++report.filesDone;
        if (kind.showsEachItem) context.view.ShowFrame(item);
    }
    if (!context.currentPack.root.modified) return true;
    if (!WritePackOfImport(context, pack)) return false;
    ++report.packsWritten;
    if (context.settings.logOut) LogChangedPack(context.programFolder, context.file.dataFileName, pack);
    return true;
}

void RunItemImport(BatchContext& context, const ItemImportKind& kind) {
    ImportRun run{context.request.strBatchFolder,
                  BatchReport(platform::PathFromUtf8(context.request.strBatchFolder))};
    const std::string folder = BatchFolderWithSeparator(run.folder);
    context.request.strBatchFolder = folder;
    if (!BeginImport(context)) return StopImport(context, run);
    const BatchFolderFiles files(folder, context.file.packCount);
    for (std::uint32_t pack = 1; pack <= context.file.packCount; ++pack) {
        ShowPackBegun(context, pack);
        if (PackHasFiles(kind, files, pack)) {
            run.anyFileFound = true;
            if (!ImportItemsOfPack(context, kind, files, pack, run.report)) return StopImport(context, run);
        }
        AdvanceProgress(context);
    }
    FinishImport(context, run);
}

ItemImportResult PictureRule(BatchContext& context, const BatchFolderFiles& folder, std::uint32_t pack,
                             std::uint32_t item, const engine::PackLocator& locator) {
    return ImportBatchPicture(context.currentPack, locator, folder, pack, item, context.settings.importRaw);
}

ItemImportResult SoundRule(BatchContext& context, const BatchFolderFiles& folder, std::uint32_t pack,
                           std::uint32_t item, const engine::PackLocator& locator) {
    return ImportBatchSound(context.currentPack, locator, folder, pack, item);
}

ItemImportResult ModelRule(BatchContext& context, const BatchFolderFiles& folder, std::uint32_t pack,
                           std::uint32_t item, const engine::PackLocator& locator) {
    return ImportBatchModel(context.currentPack, locator, folder, pack, item);
}

}  // namespace

void BatchImportPictures(BatchContext& context) {
    // Each picture the converter fails on is listed; its own box is shown once.
    const ConverterFailureShownOnce converterBox;
    RunItemImport(
        context,
        {&engine::CPackTree::frames, {kBatchPictureExtension, kBatchPngExtension}, true, PictureRule});
}

void BatchImportSounds(BatchContext& context) {
    RunItemImport(context, {&engine::CPackTree::sounds, {kBatchSoundExtension, {}}, false, SoundRule});
}

void BatchImportModels(BatchContext& context) {
    RunItemImport(context, {&engine::CPackTree::models, {kBatchModelExtension, {}}, false, ModelRule});
}

// Each ".data" file becomes its pack's temporary pack, encoded like the pack's stored entry in
// the data file; no pack is loaded.
void BatchImportDataBlocks(BatchContext& context) {
    const std::string folder = context.request.strBatchFolder;
    ImportRun run{folder, BatchReport(platform::PathFromUtf8(folder))};
    if (!BeginImport(context)) return StopImport(context, run);
    const BatchFolderFiles files(folder, context.file.packCount);
    for (std::uint32_t pack = 1; pack <= context.file.packCount; ++pack) {
        ShowPackBegun(context, pack);
        const std::optional<std::filesystem::path> block = files.FindDataBlockFile(pack);
        if (block) {
            run.anyFileFound = true;
            const LocatedEntry located = LocateStoredEntry(context.index, context.file, pack);
            engine::Reported<DataBlockResult> imported{DataBlockResult::EntryUnreadable, {}};
            if (located.lookup == StoredEntryLookup::Found)
                imported = ImportDataBlockFile(*block, located.entry, context.file, pack);
            ShowFailures(imported.failures);
            const DataBlockResult result = imported.result;
            if (result == DataBlockResult::ForeignTempPacks)
                ShowFailure(
                    engine::ForeignTempPacksFailure(engine::TempPackFolder(context.file.dataFileName)));
            if (result == DataBlockResult::TempPackUnwritable || result == DataBlockResult::ForeignTempPacks)
                return StopImport(context, run);
            if (result == DataBlockResult::Done) {
                ++run.report.filesDone;
                ++run.report.packsWritten;
            } else {
                run.report.Fail(*block, kFileUnreadableText);
            }
        }
        AdvanceProgress(context);
    }
    FinishImport(context, run);
}

}  // namespace content
