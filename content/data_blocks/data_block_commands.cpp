#include "content/data_blocks/data_block_commands.h"

#include <string_view>

#include "content/failure_boxes.h"
#include "content/frames/frame_messages.h"
#include "content/frames/shown_frame_node.h"
#include "engine/engine_boxes.h"
#include "engine/temp_packs.h"
#include "platform/folders.h"
#include "platform/path_text.h"

namespace content {
namespace {

constexpr std::string_view kDataBlockFilter = "数据文件(*.data)|*.data|所有文件(*.*)|*.*||";
constexpr std::string_view kDataBlockExtension = "data";
// The pack writer's own text: the temporary pack is a pack like any other.
constexpr std::string_view kTempPackUnwritableText = "数据包写入失败！\r\n";

// The data-block texts stand untranslated, like the engine's own.
bool ConfirmReplacing(const std::filesystem::path& target) {
    return AskQuestion(kReplaceExistingText, platform::Utf8FromPath(target), TextForm::AsItStands);
}

// False, after its message, when the current pack has no stored entry to read.
bool EntryFound(const LocatedEntry& located) {
    if (located.lookup == StoredEntryLookup::Found) return true;
    engine::ShowEngineWarning(kFileUnreadableText, platform::Utf8FromPath(located.entry.dataFile));
    return false;
}

// What the import of a block tells for `result`: nothing for Done, nor when a deeper call has
// shown its own box.
std::optional<engine::Failure> ImportFailure(DataBlockResult result, const OpenDataFile& file,
                                             std::uint32_t pack) {
    const std::filesystem::path folder = engine::TempPackFolder(file.dataFileName);
    switch (result) {
        case DataBlockResult::BlockUnreadable:
            return engine::Failure{engine::FailureBox::EngineWarning, kFileUnreadableText, {}};
        case DataBlockResult::TempPackUnwritable:
            return engine::Failure{
                engine::FailureBox::EngineWarning, kTempPackUnwritableText,
                platform::Utf8FromPath(engine::TempPackPath(folder, pack >= 1 ? pack - 1 : 0))};
        case DataBlockResult::ForeignTempPacks:
            return engine::ForeignTempPacksFailure(folder);
        default:  // done, or the stored entry could not be read or encoded: its box was shown
            return std::nullopt;
    }
}

FileDialogRequest DataBlockDialog() {
    FileDialogRequest request;
    request.filter = std::string(kDataBlockFilter);
    return request;
}

}  // namespace

DataBlockCommandResult ExportDataBlock(const LocatedEntry& located, FilePrompts& prompts,
                                       std::string& lastExt) {
    if (!EntryFound(located)) return DataBlockCommandResult::Refused;
    FileDialogRequest request = DataBlockDialog();
    request.askBeforeOverwrite = true;
    const std::optional<std::filesystem::path> chosen = prompts.ChooseSaveFile(request);
    if (!chosen) return DataBlockCommandResult::Cancelled;

    std::filesystem::path target = *chosen;
    lastExt = LowerExtensionOf(target);
    if (lastExt != kDataBlockExtension) {
        target += ".";
        target += kDataBlockExtension;
        // The dialog asked about the name as chosen, not about this one.
        if (platform::IsRegularFile(target) && !ConfirmReplacing(target))
            return DataBlockCommandResult::Cancelled;
    }
    const engine::Reported<DataBlockResult> exported = ExportDataBlockFile(located.entry, target);
    ShowFailures(exported.failures);
    switch (exported.result) {
        case DataBlockResult::Done:
            return DataBlockCommandResult::Done;
        case DataBlockResult::BlockUnwritable:
            engine::ShowEngineWarning(kExportFailedText, platform::Utf8FromPath(target));
            return DataBlockCommandResult::Refused;
        default:  // the entry could not be read: its failure has been shown
            return DataBlockCommandResult::Refused;
    }
}

DataBlockCommandResult ImportDataBlock(const LocatedEntry& located, const OpenDataFile& file,
                                       std::uint32_t pack, FilePrompts& prompts) {
    if (!EntryFound(located)) return DataBlockCommandResult::Refused;
    FileDialogRequest request = DataBlockDialog();
    request.mustExist = true;
    const std::optional<std::filesystem::path> chosen = prompts.ChooseOpenFile(request);
    if (!chosen) return DataBlockCommandResult::Cancelled;

    const engine::Reported<DataBlockResult> imported =
        ImportDataBlockFile(*chosen, located.entry, file, pack);
    ShowFailures(imported.failures);
    const DataBlockResult result = imported.result;
    if (const std::optional<engine::Failure> failure = ImportFailure(result, file, pack))
        ShowFailure(*failure);
    return result == DataBlockResult::Done ? DataBlockCommandResult::Done : DataBlockCommandResult::Refused;
}

}  // namespace content
