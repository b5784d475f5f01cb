// The preview's edit commands: import and export of the shown frame and of the whole pack, save
// and revert, and the folder sound conversions. The work is done by the content layer; the view
// shows the outcome and goes back to where it was.
#include "content/data_blocks/data_block_commands.h"
#include "content/frames/forced_import.h"
#include "content/save_revert.h"
#include "content/sounds/folder_sound_conversion.h"
#include "workbench/core/batch_commands.h"
#include "workbench/core/quarnel_view_core.h"
#include "workbench/core/workbench_globals.h"

namespace workbench {
namespace {

bool FrameShown(const content::OpenArchive& archive) {
    return archive.nCurFrame >= 1 && archive.nCurFrame <= archive.nFrameCount;
}

void FrameEdited(content::FrameTransferResult result) {
    if (result != content::FrameTransferResult::Done) return;
    g_bCanSave = true;
    g_bCanRevert = true;
}

}  // namespace

void CQuarnelView::Import() {
    // The tree forwards the command while a file is open, also for a pack without frames.
    if (!FrameShown(m_archive)) return;
    FrameEdited(content::ImportFrame(m_archive.curPack, {m_archive.nCurFrame, m_archive.nCurPack},
                                     g_bImportRaw, m_peers.filePrompts, m_transferMemory));
    ShowCurrentFrame();
}

void CQuarnelView::ForceImport() {
    if (!FrameShown(m_archive)) return;
    FrameEdited(content::ForceImportFrame(m_archive.curPack, {m_archive.nCurFrame, m_archive.nCurPack},
                                          g_bImportRaw, g_bLogOut, m_peers.filePrompts, m_transferMemory));
    ShowCurrentFrame();
}

void CQuarnelView::Export() {
    if (!FrameShown(m_archive)) return;
    content::ExportFrame(m_archive.curPack, {m_archive.nCurFrame, m_archive.nCurPack}, m_peers.filePrompts,
                         m_transferMemory);
}

void CQuarnelView::Save() { SaveEdits(); }

bool CQuarnelView::SaveEdits() {
    if (!g_bFileOpen) return false;
    const content::SaveResult result =
        content::SaveEdits(m_archive.curPack, m_archive.archiveIndex, m_archive.File(),
                           {m_archive.nCurPack, m_archive.nCurFrame}, g_nPackMode, g_bBusy);
    // The current pack could not be written: it holds the edits, so it must not be reloaded.
    if (result.next == content::AfterSave::KeepCurrentPack) return false;
    ReopenDataFile();
    if (!g_bFileOpen || result.position.pack < 1 || result.position.pack > m_archive.nPackCount)
        return result.saved;
    m_archive.nCurPack = result.position.pack;
    ReloadShowingFrame(result.position.frame);
    return result.saved;
}

void CQuarnelView::Revert() {
    if (!g_bFileOpen) return;
    g_bCanRevert = false;
    if (content::RevertEdits(m_archive.File(), {}) == content::RevertResult::Cancelled) return;
    ReloadShowingFrame(m_archive.nCurFrame);
    g_bCanSave = false;
}

void CQuarnelView::ExportDataBlock() {
    if (!g_bPackLoaded) return;
    content::ExportDataBlock(
        content::LocateStoredEntry(m_archive.archiveIndex, m_archive.File(), m_archive.nCurPack),
        m_peers.filePrompts, m_transferMemory.lastExt);
}

void CQuarnelView::ImportDataBlock() {
    if (!g_bPackLoaded) return;
    const content::OpenDataFile file = m_archive.File();
    const content::DataBlockCommandResult result =
        content::ImportDataBlock(content::LocateStoredEntry(m_archive.archiveIndex, file, m_archive.nCurPack),
                                 file, m_archive.nCurPack, m_peers.filePrompts);
    // The reload finds the new temporary pack and enables save and revert.
    if (result == content::DataBlockCommandResult::Done) LoadCurrentPack();
}

void CQuarnelView::BatchG1lToOgg() {
    content::ConvertSoundFolder(
        content::SoundFolderDirection::G1lToOgg,
        [this](const std::string& title) { return m_peers.folderPrompt.ChooseFolder(title); },
        m_archive.nCurPack);
}

void CQuarnelView::BatchOggToG1l() {
    content::ConvertSoundFolder(
        content::SoundFolderDirection::OggToG1l,
        [this](const std::string& title) { return m_peers.folderPrompt.ChooseFolder(title); },
        m_archive.nCurPack);
}

void CQuarnelView::BatchImport() {
    if (m_batchCommands) m_batchCommands->OnBatchImport();
}

void CQuarnelView::BatchExport() {
    if (m_batchCommands) m_batchCommands->OnBatchExport();
}

}  // namespace workbench
