// The preview's edit commands: import and export of the shown frame and of the whole pack, save
// and revert, and the folder sound conversions. The work is done by the content layer; the view
// shows the outcome and goes back to where it was.
#include "content/data_block_commands.h"
#include "content/folder_sound_conversion.h"
#include "content/forced_import.h"
#include "content/save_revert.h"
#include "engine/engine_globals.h"
#include "workbench/core/batch_commands.h"
#include "workbench/core/quarnel_view_core.h"
#include "workbench/core/view_globals.h"
#include "workbench/core/workbench_globals.h"

namespace workbench {
namespace {

content::OpenDataFile OpenFile() {
    return {g_strDataFileName, g_strDataFilePath, g_bLooseFile, g_nPackCount};
}

bool FrameShown() { return g_nCurFrame >= 1 && g_nCurFrame <= g_nFrameCount; }

void FrameEdited(content::FrameTransferResult result) {
    if (result != content::FrameTransferResult::Done) return;
    g_bCanSave = true;
    g_bCanRevert = true;
}

}  // namespace

void CQuarnelView::Import() {
    // The tree forwards the command while a file is open, also for a pack without frames.
    if (!FrameShown()) return;
    FrameEdited(content::ImportFrame(engine::g_curPack, {g_nCurFrame, g_nCurPack}, g_bImportRaw,
                                     m_peers.filePrompts, m_transferMemory));
    ShowCurrentFrame();
}

void CQuarnelView::ForceImport() {
    if (!FrameShown()) return;
    FrameEdited(content::ForceImportFrame(engine::g_curPack, {g_nCurFrame, g_nCurPack}, g_bImportRaw,
                                          g_bLogOut, m_peers.filePrompts, m_transferMemory));
    ShowCurrentFrame();
}

void CQuarnelView::Export() {
    if (!FrameShown()) return;
    content::ExportFrame(engine::g_curPack, {g_nCurFrame, g_nCurPack}, m_peers.filePrompts, m_transferMemory);
}

void CQuarnelView::Save() { SaveEdits(); }

bool CQuarnelView::SaveEdits() {
    if (!g_bFileOpen) return false;
    const content::SaveResult result =
        content::SaveEdits(engine::g_curPack, engine::g_archiveIndex, OpenFile(), {g_nCurPack, g_nCurFrame},
                           g_nPackMode, g_bBusy);
    // The current pack could not be written: it holds the edits, so it must not be reloaded.
    if (result.next == content::AfterSave::KeepCurrentPack) return false;
    OpenDataFile();
    if (!g_bFileOpen || result.position.pack < 1 || result.position.pack > g_nPackCount) return result.saved;
    g_nCurPack = result.position.pack;
    ReloadShowingFrame(result.position.frame);
    return result.saved;
}

void CQuarnelView::Revert() {
    if (!g_bFileOpen) return;
    g_bCanRevert = false;
    if (content::RevertEdits(OpenFile(), {}) == content::RevertResult::Cancelled) return;
    ReloadShowingFrame(g_nCurFrame);
    g_bCanSave = false;
}

void CQuarnelView::ExportDataBlock() {
    if (!g_bPackLoaded) return;
    content::ExportDataBlock(content::LocateStoredEntry(engine::g_archiveIndex, OpenFile(), g_nCurPack),
                             m_peers.filePrompts, m_transferMemory.lastExt);
}

void CQuarnelView::ImportDataBlock() {
    if (!g_bPackLoaded) return;
    const content::OpenDataFile file = OpenFile();
    const content::DataBlockCommandResult result =
        content::ImportDataBlock(content::LocateStoredEntry(engine::g_archiveIndex, file, g_nCurPack), file,
                                 g_nCurPack, m_peers.filePrompts);
    // The reload finds the new temporary pack and enables save and revert.
    if (result == content::DataBlockCommandResult::Done) LoadCurrentPack();
}

void CQuarnelView::BatchG1lToOgg() {
    content::ConvertSoundFolder(
        content::SoundFolderDirection::G1lToOgg,
        [this](const std::string& title) { return m_peers.folderPrompt.ChooseFolder(title); }, g_nCurPack);
}

void CQuarnelView::BatchOggToG1l() {
    content::ConvertSoundFolder(
        content::SoundFolderDirection::OggToG1l,
        [this](const std::string& title) { return m_peers.folderPrompt.ChooseFolder(title); }, g_nCurPack);
}

void CQuarnelView::BatchImport() {
    if (m_batchCommands) m_batchCommands->OnBatchImport();
}

void CQuarnelView::BatchExport() {
    if (m_batchCommands) m_batchCommands->OnBatchExport();
}

}  // namespace workbench
