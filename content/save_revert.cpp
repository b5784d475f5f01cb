#include "content/save_revert.h"

#include "content/failure_boxes.h"
#include "content/frames/frame_messages.h"
#include "content/temp_pack_writer.h"
#include "engine/archive_rebuild.h"
#include "engine/temp_packs.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/path_text.h"

namespace content {
namespace {

// Raised while the data file is rewritten, so the file tree refuses to switch files; lowered on
// every way out.
class BusyWhileSaving {
  public:
    explicit BusyWhileSaving(std::atomic<bool>& busy) : m_busy(busy) { m_busy = true; }
    ~BusyWhileSaving() { m_busy = false; }
    BusyWhileSaving(const BusyWhileSaving&) = delete;
    BusyWhileSaving& operator=(const BusyWhileSaving&) = delete;

  private:
    std::atomic<bool>& m_busy;
};

// The loose file is replaced whole by its temporary pack; without one there is nothing to write.
engine::Outcome ReplaceLooseFile(const std::filesystem::path& folder, const OpenDataFile& file) {
    const std::filesystem::path tempPack = engine::TempPackPath(folder, 0);
    if (!platform::IsRegularFile(tempPack)) return {true, {}};
    const bool ours =
        engine::OwnerOfTempPackFolder(folder, file.dataFilePath) != engine::TempPackFolderOwner::OtherFile;
    const std::optional<std::vector<std::uint8_t>> bytes =
        ours ? platform::ReadWholeFile(tempPack) : std::nullopt;
    if (bytes && platform::ReplaceFileAtomically(platform::PathFromUtf8(file.dataFilePath), *bytes))
        return {true, {}};
    return {false, {WarningFailure(kSaveFailedText, file.dataFilePath)}};
}

}  // namespace

engine::Outcome CommitTempPacks(engine::CArchiveIndex& index, const std::filesystem::path& folder,
                                const OpenDataFile& file, std::uint32_t packMode) {
    if (file.looseFile) return ReplaceLooseFile(folder, file);
    engine::RebuildOutcome rebuilt =
        engine::RebuildArchive(index, folder, engine::RebuildModeFromPackMode(packMode));
    return {rebuilt == engine::RebuildResult::Rebuilt, std::move(rebuilt.failures)};
}

void DeleteCommittedTempPacks(const std::filesystem::path& folder, const OpenDataFile& file) {
    // The data file holds every edit now; a temporary pack left over only offers a save again.
    if (!engine::DeleteTempPacks(folder, file.packCount))
        ShowWarning(kTempPacksLeftText, platform::Utf8FromPath(folder));
}

SaveResult SaveEdits(engine::CPackTree& currentPack, engine::CArchiveIndex& index, const OpenDataFile& file,
                     const ViewPosition& shown, std::uint32_t packMode, std::atomic<bool>& busy) {
    SaveResult result;
    result.position = shown;
    const std::filesystem::path folder = engine::TempPackFolder(file.dataFileName);
    if (currentPack.root.modified) {
        const engine::Reported<TempPackWrite> write =
            WritePackToTempPack(currentPack, file.dataFileName, file.dataFilePath, shown.pack);
        ShowFailures(write.failures);
        if (write != TempPackWrite::Written) {
            result.next = AfterSave::KeepCurrentPack;
            return result;
        }
    }
    const BusyWhileSaving raised(busy);
    const engine::Outcome committed = CommitTempPacks(index, folder, file, packMode);
    ShowFailures(committed.failures);
    if (!committed) return result;
    DeleteCommittedTempPacks(folder, file);
    result.saved = true;
    return result;
}

RevertResult RevertEdits(const OpenDataFile& file, const RevertConfirmation& confirmed) {
    // A save that failed after it began to write into the data file left entries whose only
    // copies are temporary packs; the next load or save finishes it, and until then none goes.
    if (!file.looseFile && engine::AppendUnfinished(file.dataFilePath)) {
        ShowWarning(kRevertAfterUnfinishedSaveText, file.dataFilePath);
        return RevertResult::Failed;
    }
    if (confirmed && !confirmed()) return RevertResult::Cancelled;
    const std::filesystem::path folder = engine::TempPackFolder(file.dataFileName);
    // Another data file's packs are not this file's edits.
    if (engine::OwnerOfTempPackFolder(folder, file.dataFilePath) == engine::TempPackFolderOwner::OtherFile)
        return RevertResult::Reverted;
    if (engine::DeleteTempPacks(folder, file.packCount)) return RevertResult::Reverted;
    ShowWarning(kTempPacksLeftText, platform::Utf8FromPath(folder));
    return RevertResult::Failed;
}

}  // namespace content
