/*
 * Drives the preview: ReopenDataFile resets the view, loads the archive index or takes the file as
 * a single loose pack, and LoadCurrentPack picks the pack's source, fills the sound, model and
 * frame counts and redraws the caption. The globals g_bFileOpen, g_bCanSave, g_bCanRevert,
 * g_bPackLoaded and g_bFrameCmds gate commands elsewhere and are set here as each step allows.
 * Repaint picks picture, splash or blank from m_bImageReady, m_picture and m_bShowSplash.
 * ShowSplashOnReset snapshots the shown state so UndoGameFolderReset can put it back.
 */
#include "workbench/core/quarnel_view_core.h"

#include <cstdio>
#include <vector>

#include "content/failure_boxes.h"
#include "engine/codec_library.h"
#include "engine/temp_packs.h"
#include "platform/folders.h"
#include "platform/path_text.h"
#include "workbench/core/main_window_texts.h"
#include "workbench/core/pack_source.h"
#include "workbench/core/translate.h"
#include "workbench/core/view_captions.h"
#include "workbench/core/view_texts.h"
#include "workbench/core/workbench_globals.h"

namespace workbench {
namespace {

// The scroll size before any picture is shown; the splash uses 800 x 600.
constexpr std::uint32_t kStartScrollSide = 300;
constexpr std::uint32_t kSplashWidth = 800;
constexpr std::uint32_t kSplashHeight = 600;
constexpr const char* kArchiveIndexName = "LINKDATA.IDX";

// All four pack-command flags drop together; LoadCurrentPack raises them again as the new pack
// allows.
void ClearPackCommands() {
    g_bCanRevert = false;
    g_bCanSave = false;
    g_bPackLoaded = false;
    g_bFrameCmds = false;
}

}  // namespace

CQuarnelView::CQuarnelView(PreviewPeers peers) : m_peers(peers) {}

void CQuarnelView::OnInitialUpdate() {
    g_strStatusText.clear();
    m_peers.display.SetStatusText(g_strStatusText);
    m_peers.display.SetScrollSize(kStartScrollSide, kStartScrollSide);
    m_bImageReady = false;
    // The codec plugin is loaded before the first pack is emptied; with no picture ready and
    // m_bShowSplash true by default, the Repaint that follows shows the splash.
    engine::LoadCodecPlugin();
    EmptyPack();
    Repaint();
}

void CQuarnelView::ShowSplashOnReset() {
    // The snapshot holds its own reference to m_picture, so after ResetView releases the picture
    // its use count stays above 1 and PictureBuffers::Take will not reuse that memory.
    m_beforeGameFolderReset = ShownBeforeReset{g_bFileOpen,   g_bFrameCmds,  g_bCanSave,      g_bCanRevert,
                                               m_bImageReady, m_bShowSplash, g_strStatusText, m_picture};
    m_bImageReady = false;
    m_bShowSplash = true;
}

void CQuarnelView::ResetView() {
    // m_bShowSplash is not touched, so the splash appears only after ShowSplashOnReset set it.
    g_bCanSave = false;
    g_bCanRevert = false;
    g_bFileOpen = false;
    g_bFrameCmds = false;
    g_strStatusText.clear();
    m_peers.display.SetStatusText(g_strStatusText);
    ClearPicture();
    Repaint();
    m_peers.display.SetCaption(MainWindowTitle());
}

void CQuarnelView::UndoGameFolderReset() {
    if (!m_beforeGameFolderReset) return;
    // Moved out and cleared first, so a second undo finds nothing and returns.
    ShownBeforeReset before = std::move(*m_beforeGameFolderReset);
    m_beforeGameFolderReset.reset();
    g_bFileOpen = before.fileOpen;
    g_bFrameCmds = before.frameCmds;
    g_bCanSave = before.canSave;
    g_bCanRevert = before.canRevert;
    m_bImageReady = before.imageReady;
    m_bShowSplash = before.showSplash;
    g_strStatusText = std::move(before.statusText);
    m_peers.display.SetStatusText(g_strStatusText);
    m_picture = std::move(before.picture);
    if (m_bImageReady && m_picture) m_peers.display.SetScrollSize(m_picture->width, m_picture->height);
    // With no file open the fixed title that ResetView set stays.
    if (g_bFileOpen) UpdateCaption();
    Repaint();
}

void CQuarnelView::OpenDataFile(const std::string& name, const std::filesystem::path& path) {
    m_archive.strDataFileName = name;
    m_archive.strDataFilePath = platform::Utf8FromPath(path);
    ReopenDataFile();
}

void CQuarnelView::ReopenDataFile() {
    m_peers.guard.Run();
    // Nothing of ours is kept there; the deletion never follows a link out of the folder.
    if (!g_strExeDir.empty()) platform::DeleteFolderTree(platform::PathFromUtf8(g_strExeDir) / "Cache");
    ResetView();
    // The counts are zeroed before the file check, so a missing file leaves no pack to navigate
    // and g_bFileOpen false.
    m_archive.nPackCount = 0;
    m_archive.nCurPack = 1;

    const std::filesystem::path dataPath = platform::PathFromUtf8(m_archive.strDataFilePath);
    if (!platform::IsRegularFile(dataPath)) {
        ShowFileError(dataPath);
        return;
    }
    platform::ClearReadOnly(dataPath);
    m_archive.archiveIndex.Reset();
    g_bFileOpen = true;

    std::uint32_t packCount = 1;
    // The comparison is exact: a file named "linkdata.idx" opens as a loose file of one pack.
    if (m_archive.strDataFileName == kArchiveIndexName) {
        content::ShowFailures(m_archive.archiveIndex.Load(m_archive.strDataFilePath).failures);
        m_archive.bLooseFile = false;
        packCount = m_archive.archiveIndex.PackCount();
    } else {
        m_archive.bLooseFile = true;
    }
    m_archive.nPackCount = packCount;
    m_archive.nCurPack = 1;
    m_archive.nCurFrame = 1;
    m_archive.bHasFrames = false;
    m_bShowSplash = false;
    WarnAboutForeignTempPacks();

    // The caption then shows pack 0 of 0 with no frames.
    if (packCount == 0) {
        // An empty index: no pack to load, so the pack commands stay disabled.
        g_bFileOpen = false;
        m_archive.nCurPack = 0;
        m_archive.nCurFrame = 0;
        m_archive.nFrameCount = 0;
        EmptyPack();
        Repaint();
        UpdateCaption();
        return;
    }
    LoadCurrentPack();
}

void CQuarnelView::LoadCurrentPack() {
    m_bImageReady = false;
    EmptyPack(engine::KeptMemory::ForNextLoad);
    ClearPackCommands();

    const std::optional<std::filesystem::path> tempFolder = UsableTempPackFolder(m_archive);
    // Save and revert follow from a temporary pack of any pack in the file, not only the current
    // one, and are withheld while g_bBusy is raised.
    if (tempFolder && AnyTempPack(*tempFolder, m_archive.nPackCount) && !g_bBusy) {
        g_bCanSave = true;
        g_bCanRevert = true;
    }

    const std::optional<PackSource> source = ChoosePackSource(m_archive, m_archive.nCurPack);
    // With no source curPack stays empty, so the counts below become zero and the picture is
    // cleared.
    if (source)
        content::ShowFailures(
            m_archive.curPack
                .LoadRoot(source->path, source->offset, source->length, m_archive.archiveIndex.Order())
                .failures);

    m_archive.nSoundCount = static_cast<std::uint32_t>(m_archive.curPack.sounds.size());
    m_archive.nModelCount = static_cast<std::uint32_t>(m_archive.curPack.models.size());
    const std::size_t frameCount = m_archive.curPack.frames.size();
    m_archive.bHasFrames = frameCount > 0;
    if (m_archive.bHasFrames) {
        m_archive.nCurFrame = 1;
        m_archive.nFrameCount = static_cast<std::uint32_t>(frameCount);
        ShowCurrentFrame();
    }
    // Frame commands need both an open file and at least one frame.
    if (g_bFileOpen && m_archive.bHasFrames) g_bFrameCmds = true;
    if (!m_archive.bHasFrames) {
        m_archive.nCurFrame = 0;
        m_archive.nFrameCount = 0;
        ClearPicture();
        Repaint();
        m_nImgWidth = 0;
        m_nImgHeight = 0;
    }
    // A refused pack is an empty one that no data-block command may write over.
    g_bPackLoaded = source.has_value();
    UpdateCaption();
}

void CQuarnelView::OpenGameFolder() { m_peers.tree.OpenGameFolder(); }

void CQuarnelView::ChangeGamePath() { m_peers.tree.ChangeGamePath(); }

void CQuarnelView::EmptyPack(engine::KeptMemory kept) { m_archive.curPack.Empty(kept); }

// Moving leaves m_picture empty; the buffers keep the memory for a later picture.
void CQuarnelView::ClearPicture() { m_pictureBuffers.Release(std::move(m_picture)); }

void CQuarnelView::Repaint() {
    // Picture first, then splash, then blank; the splash also resets the scroll size.
    if (m_bImageReady && m_picture) {
        m_peers.display.ShowPicture(m_picture);
    } else if (m_bShowSplash) {
        m_peers.display.SetScrollSize(kSplashWidth, kSplashHeight);
        m_peers.display.ShowSplash();
    } else {
        m_peers.display.ShowBlank();
    }
}

void CQuarnelView::UpdateCaption() {
    const CaptionNumbers numbers{m_archive.nCurPack, m_archive.nPackCount, m_archive.nCurFrame,
                                 m_archive.nFrameCount};
    std::string debugCode;
    const std::uint32_t frame = m_archive.nCurFrame;
    // The bounds check guards frames[frame - 1]: nCurFrame 0, or one past the loaded frames,
    // leaves the debug code empty.
    if (m_archive.nFrameCount > 0 && frame >= 1 && frame <= m_archive.curPack.frames.size())
        debugCode = DebugCode(m_archive.curPack.frames[frame - 1]);
    // The debug code reaches the caption only while g_bLogOut is set.
    m_peers.display.SetCaption(FormatCaption(numbers, g_bLogOut ? &debugCode : nullptr));
}

void CQuarnelView::WarnAboutForeignTempPacks() {
    // Nothing is shown when the folder may be used; the warning names the file the folder is
    // marked for.
    if (UsableTempPackFolder(m_archive)) return;
    const std::string format =
        Translate("临时数据包文件夹属于另一个数据文件，其中的修改不会被使用：\n%s\n请先打开该数据文件，保存或撤销这些修改。");
    const std::string owner =
        engine::TempPackFolderMarkedFile(engine::TempPackFolder(m_archive.strDataFileName));
    // The buffer holds the format, the owner's name and a terminator, which is more than the text
    // needs once the two characters of %s are replaced by the name.
    std::vector<char> text(format.size() + owner.size() + 1);
    std::snprintf(text.data(), text.size(), format.c_str(), owner.c_str());
    content::ShowWarning(text.data(), {}, content::TextForm::AsItStands);
}

}  // namespace workbench
