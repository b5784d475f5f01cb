#include "workbench/core/quarnel_view_core.h"

#include <cstdio>
#include <vector>

#include "content/failure_boxes.h"
#include "engine/codec_library.h"
#include "engine/engine_globals.h"
#include "engine/temp_packs.h"
#include "platform/folders.h"
#include "platform/path_text.h"
#include "workbench/core/main_window_texts.h"
#include "workbench/core/pack_source.h"
#include "workbench/core/translate.h"
#include "workbench/core/view_captions.h"
#include "workbench/core/view_globals.h"
#include "workbench/core/view_texts.h"
#include "workbench/core/workbench_globals.h"

namespace workbench {
namespace {

constexpr std::uint32_t kStartScrollSide = 300;
constexpr std::uint32_t kSplashWidth = 800;
constexpr std::uint32_t kSplashHeight = 600;
constexpr const char* kArchiveIndexName = "LINKDATA.IDX";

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
    g_bImageReady = false;
    engine::LoadCodecPlugin();
    EmptyPack();
    Repaint();
}

void CQuarnelView::ShowSplashOnReset() {
    m_beforeGameFolderReset = ShownBeforeReset{g_bFileOpen,   g_bFrameCmds,  g_bCanSave,      g_bCanRevert,
                                               g_bImageReady, g_bShowSplash, g_strStatusText, m_picture};
    g_bImageReady = false;
    g_bShowSplash = true;
}

void CQuarnelView::ResetView() {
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
    ShownBeforeReset before = std::move(*m_beforeGameFolderReset);
    m_beforeGameFolderReset.reset();
    g_bFileOpen = before.fileOpen;
    g_bFrameCmds = before.frameCmds;
    g_bCanSave = before.canSave;
    g_bCanRevert = before.canRevert;
    g_bImageReady = before.imageReady;
    g_bShowSplash = before.showSplash;
    g_strStatusText = std::move(before.statusText);
    m_peers.display.SetStatusText(g_strStatusText);
    m_picture = std::move(before.picture);
    if (g_bImageReady && m_picture) m_peers.display.SetScrollSize(m_picture->width, m_picture->height);
    if (g_bFileOpen) UpdateCaption();
    Repaint();
}

void CQuarnelView::OpenDataFile() {
    m_peers.guard.Run();
    // Nothing of ours is kept there; the deletion never follows a link out of the folder.
    if (!g_strExeDir.empty()) platform::DeleteFolderTree(platform::PathFromUtf8(g_strExeDir) / "Cache");
    ResetView();
    g_nPackCount = 0;
    g_nCurPack = 1;

    const std::filesystem::path dataPath = platform::PathFromUtf8(g_strDataFilePath);
    if (!platform::IsRegularFile(dataPath)) {
        ShowFileError(dataPath);
        return;
    }
    platform::ClearReadOnly(dataPath);
    engine::g_archiveIndex.Reset();
    g_bFileOpen = true;

    std::uint32_t packCount = 1;
    if (g_strDataFileName == kArchiveIndexName) {
        content::ShowFailures(engine::g_archiveIndex.Load(g_strDataFilePath).failures);
        g_bLooseFile = false;
        packCount = engine::g_archiveIndex.PackCount();
    } else {
        g_bLooseFile = true;
    }
    g_nPackCount = packCount;
    g_nCurPack = 1;
    g_nCurFrame = 1;
    g_bHasFrames = false;
    g_bShowSplash = false;
    WarnAboutForeignTempPacks();

    if (packCount == 0) {
        // An empty index: no pack to load, so the pack commands stay disabled.
        g_bFileOpen = false;
        g_nCurPack = 0;
        g_nCurFrame = 0;
        g_nFrameCount = 0;
        EmptyPack();
        Repaint();
        UpdateCaption();
        return;
    }
    LoadCurrentPack();
}

void CQuarnelView::LoadCurrentPack() {
    g_bImageReady = false;
    EmptyPack(engine::KeptMemory::ForNextLoad);
    ClearPackCommands();

    const std::optional<std::filesystem::path> tempFolder = UsableTempPackFolder();
    if (tempFolder && AnyTempPack(*tempFolder, g_nPackCount) && !g_bBusy) {
        g_bCanSave = true;
        g_bCanRevert = true;
    }

    const std::optional<PackSource> source = ChoosePackSource(g_nCurPack);
    if (source)
        content::ShowFailures(
            engine::g_curPack.LoadRoot(source->path, source->offset, source->length).failures);

    g_nSoundCount = static_cast<std::uint32_t>(engine::g_curPack.sounds.size());
    g_nModelCount = static_cast<std::uint32_t>(engine::g_curPack.models.size());
    const std::size_t frameCount = engine::g_curPack.frames.size();
    g_bHasFrames = frameCount > 0;
    if (g_bHasFrames) {
        g_nCurFrame = 1;
        g_nFrameCount = static_cast<std::uint32_t>(frameCount);
        ShowCurrentFrame();
    }
    if (g_bFileOpen && g_bHasFrames) g_bFrameCmds = true;
    if (!g_bHasFrames) {
        g_nCurFrame = 0;
        g_nFrameCount = 0;
        ClearPicture();
        Repaint();
        g_nImgWidth = 0;
        g_nImgHeight = 0;
    }
    // A refused pack is an empty one that no data-block command may write over.
    g_bPackLoaded = source.has_value();
    UpdateCaption();
}

void CQuarnelView::OpenGameFolder() { m_peers.tree.OpenGameFolder(); }

void CQuarnelView::ChangeGamePath() { m_peers.tree.ChangeGamePath(); }

void CQuarnelView::EmptyPack(engine::KeptMemory kept) { engine::g_curPack.Empty(kept); }

void CQuarnelView::ClearPicture() { m_pictureBuffers.Release(std::move(m_picture)); }

void CQuarnelView::Repaint() {
    if (g_bImageReady && m_picture) {
        m_peers.display.ShowPicture(m_picture);
    } else if (g_bShowSplash) {
        m_peers.display.SetScrollSize(kSplashWidth, kSplashHeight);
        m_peers.display.ShowSplash();
    } else {
        m_peers.display.ShowBlank();
    }
}

void CQuarnelView::UpdateCaption() {
    const CaptionNumbers numbers{g_nCurPack, g_nPackCount, g_nCurFrame, g_nFrameCount};
    std::string debugCode;
    const std::uint32_t frame = g_nCurFrame;
    if (g_nFrameCount > 0 && frame >= 1 && frame <= engine::g_curPack.frames.size())
        debugCode = DebugCode(engine::g_curPack.frames[frame - 1]);
    m_peers.display.SetCaption(FormatCaption(numbers, g_bLogOut ? &debugCode : nullptr));
}

void CQuarnelView::WarnAboutForeignTempPacks() {
    if (UsableTempPackFolder()) return;
    const std::string format =
        Translate("临时数据包文件夹属于另一个数据文件，其中的修改不会被使用：\n%s\n请先打开该数据文件，保存或撤销这些修改。");
    const std::string owner = engine::TempPackFolderMarkedFile(engine::TempPackFolder(g_strDataFileName));
    std::vector<char> text(format.size() + owner.size() + 1);
    std::snprintf(text.data(), text.size(), format.c_str(), owner.c_str());
    content::ShowWarning(text.data(), {}, content::TextForm::AsItStands);
}

}  // namespace workbench
