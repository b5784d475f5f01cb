#include "content/batch/batch_imports.h"

#include <string>

#include "content/batch/batch_change_log.h"
#include "content/batch/batch_item_rules.h"
#include "content/batch/batch_names.h"
#include "content/batch/batch_state.h"
#include "content/data_block_transfer.h"
#include "content/frame_messages.h"
#include "content/temp_pack_writer.h"
#include "content/translate.h"
#include "engine/temp_packs.h"

namespace content {
namespace {

inline constexpr std::string_view kImportStoppedText =
    "批量导入已停止，数据文件没有重构。已写入临时数据包的修改仍然保留，可以保存。\n";

void ShowImportStatus(BatchContext& context, std::string text) {
    g_strProgressStatus.Set(text);
    context.progress.ShowStatus(text);
}

void StartProgress(BatchContext& context, std::uint32_t total) {
    g_nProgressTotal = total;
    g_nProgressDone = 0;
    context.progress.SetRange(total);
    context.progress.SetPosition(0);
}

void AdvanceProgress(BatchContext& context) { context.progress.SetPosition(++g_nProgressDone); }

bool WritePackOfImport(BatchContext& context, std::uint32_t packNumber) {
    return WritePackToTempPack(context.currentPack, context.file.dataFileName, context.file.dataFilePath,
                               packNumber) == TempPackWrite::Written;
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
    return true;
}

// A temporary pack could not be written: nothing is rebuilt, and nothing is reloaded over the
// pack that still holds its edits.
void StopImport(BatchContext& context) {
    ShowFrameMessage(kImportStoppedText);
    context.busy = false;
    context.view.ResumeAfterStop();
}

// The data file takes every temporary pack at once; they are deleted only after that succeeded,
// so a failed rebuild loses nothing and the next save finishes it.
void FinishImport(BatchContext& context) {
    ShowImportStatus(context, Translate("重构数据文件  "));
    const std::filesystem::path folder = engine::TempPackFolder(context.file.dataFileName);
    if (CommitTempPacks(context.index, folder, context.file, context.settings.packMode)) {
        ShowImportStatus(context, Translate("删除临时文件"));
        DeleteCommittedTempPacks(folder, context.file);
    }
    context.busy = false;
    context.view.PostOpenDataFile();
}

struct ItemImportKind {
    std::vector<engine::PackLocator> engine::CPackTree::*items;
    std::string_view patterns[2];  // the pack filter: the second is tried when the first finds nothing
    bool showsEachItem;
    ItemImport (*rule)(BatchContext&, const BatchFolderFiles& folder, std::uint32_t pack, std::uint32_t item,
                       const engine::PackLocator& locator);
};

bool PackHasFiles(const ItemImportKind& kind, const BatchFolderFiles& folder, std::uint32_t pack) {
    for (std::string_view extension : kind.patterns)
        if (!extension.empty() && folder.AnyItemFileOfPack(pack, extension)) return true;
    return false;
}

void RunItemImport(BatchContext& context, const ItemImportKind& kind) {
    const std::string folder = BatchFolderWithSeparator(g_strBatchFolder.Get());
    g_strBatchFolder.Set(folder);
    if (!BeginImport(context)) return StopImport(context);
    const BatchFolderFiles files(folder, context.file.packCount);
    for (std::uint32_t pack = 1; pack <= context.file.packCount; ++pack) {
        if (!PackHasFiles(kind, files, pack)) continue;
        context.view.LoadPack(pack);
        // A copy: the rules replace node data, never the lists, but the loop must not depend on it.
        const std::vector<engine::PackLocator> items = context.currentPack.*kind.items;
        StartProgress(context, static_cast<std::uint32_t>(items.size()));
        for (std::uint32_t item = 1; item <= items.size(); ++item) {
            if (kind.rule(context, files, pack, item, items[item - 1]) == ItemImport::Replaced &&
                kind.showsEachItem)
                context.view.ShowFrame(item);
            AdvanceProgress(context);
        }
        if (!context.currentPack.root.modified) continue;
        if (!WritePackOfImport(context, pack)) return StopImport(context);
        if (context.settings.logOut) LogChangedPack(context.programFolder, context.file.dataFileName, pack);
    }
    FinishImport(context);
}

ItemImport PictureRule(BatchContext& context, const BatchFolderFiles& folder, std::uint32_t pack,
                       std::uint32_t item, const engine::PackLocator& locator) {
    return ImportBatchPicture(context.currentPack, locator, folder, pack, item, context.settings.importRaw);
}

ItemImport SoundRule(BatchContext& context, const BatchFolderFiles& folder, std::uint32_t pack,
                     std::uint32_t item, const engine::PackLocator& locator) {
    return ImportBatchSound(context.currentPack, locator, folder, pack, item);
}

ItemImport ModelRule(BatchContext& context, const BatchFolderFiles& folder, std::uint32_t pack,
                     std::uint32_t item, const engine::PackLocator& locator) {
    return ImportBatchModel(context.currentPack, locator, folder, pack, item);
}

}  // namespace

void BatchImportPictures(BatchContext& context) {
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
    const std::string folder = g_strBatchFolder.Get();
    if (!BeginImport(context)) return StopImport(context);
    StartProgress(context, context.file.packCount);
    const BatchFolderFiles files(folder, context.file.packCount);
    for (std::uint32_t pack = 1; pack <= context.file.packCount; ++pack) {
        const std::optional<std::filesystem::path> block = files.FindDataBlockFile(pack);
        if (block) {
            const LocatedEntry located = LocateStoredEntry(context.index, context.file, pack);
            if (located.lookup == StoredEntryLookup::Found &&
                ImportDataBlockFile(*block, located.entry, context.file, pack) ==
                    DataBlockResult::TempPackUnwritable)
                return StopImport(context);
        }
        AdvanceProgress(context);
    }
    FinishImport(context);
}

}  // namespace content
