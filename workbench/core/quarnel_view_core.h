#pragma once
// The preview's behaviour without its window: opening the data file the tree selected, loading
// the current pack, showing its frames, moving between packs and frames, and every message the
// tree and the batch thread send to the preview. What it shows goes to a PreviewDisplay; sounds
// go to a SoundPlayer. Runs on the UI thread only.
#include <cstdint>
#include <optional>
#include <span>

#include "content/file_prompts.h"
#include "content/frames/frame_transfer.h"
#include "content/open_archive.h"
#include "engine/pack_tree.h"
#include "platform/sound_player.h"
#include "workbench/core/game_process_guard.h"
#include "workbench/core/left_view_peers.h"
#include "workbench/core/picture_buffers.h"
#include "workbench/core/preview_peers.h"

namespace workbench {

class BatchCommands;

struct PreviewPeers {
    PreviewDisplay& display;
    platform::SoundPlayer& player;
    NumberPrompt& numberPrompt;
    content::FilePrompts& filePrompts;  // the open and save dialogs of import and export
    FolderPrompt& folderPrompt;         // the folders of the folder sound conversions
    TreeRequests& tree;
    GameProcessGuard& guard;
};

class CQuarnelView final : public PreviewRequests {
public:
    explicit CQuarnelView(PreviewPeers peers);

    // Once the view window exists: empty status text, codec library loaded, empty pack. The
    // splash picture stays until a data file is opened.
    void OnInitialUpdate();

    // The tree's Open and Change-game-path commands show the splash picture again after the
    // reset that follows (the LeftViewHost of the tree calls this).
    void ShowSplashOnReset();

    // UM_RESET_VIEW: no file open, no picture, the fixed main-window title.
    void ResetView() override;
    // The game-folder command whose splash and reset came before a cancelled chooser: the file,
    // its commands and its picture are shown again as they were (the pack was never unloaded).
    void UndoGameFolderReset() override;
    // UM_OPEN_DATA_FILE: opens the file at `path` named `name` (the name "LINKDATA.IDX" as the
    // archive, any other as a loose file that is pack 1) and loads pack 1.
    void OpenDataFile(const std::string& name, const std::filesystem::path& path) override;
    // The data file open last, opened again at pack 1 (after a save or a batch import).
    void ReopenDataFile();
    // UM_LOAD_PACK: loads pack nCurPack (from its temporary pack when there is one) and shows
    // its first frame.
    void LoadCurrentPack();
    // UM_SHOW_FRAME: shows frame nCurFrame (1..nFrameCount) of the current pack.
    void ShowCurrentFrame();

    // Navigation (commands 32777, 32780, 32783, 32784, 32797, 32809, 32808, 32811). Leaving a
    // modified pack writes it to its temporary pack first; when that fails the view stays.
    void NextPack() override;
    void PrevPack() override;
    void FirstPack() override;
    void LastPack() override;
    void GoToPack() override;
    void NextFrame() override;
    void PrevFrame() override;
    void GoToFrame() override;

    // Import and export of the shown frame (32790, 32792); an import enables save and revert.
    void Import() override;
    void Export() override;
    // Save (32789): every edit into the data file, then the file opened again at the pack and
    // frame shown. Revert (32795): every temporary pack deleted and the pack read again.
    void Save() override;
    void Revert() override;
    // Save as the command runs it; true when the data file holds every edit.
    bool SaveEdits();

    // Batch import and export (32802, 32803): the parameter dialog, then the progress dialog.
    void BatchImport() override;
    void BatchExport() override;
    // Where the batch commands go; without one they do nothing.
    void SetBatchCommands(BatchCommands* commands) { m_batchCommands = commands; }
    // The folder sound conversions (32817, 32818): two folder prompts, then every sound file of
    // the first folder converted into the second; the open file and pack are not touched.
    void BatchG1lToOgg() override;
    void BatchOggToG1l() override;
    // The data blocks of context menu 119 (32823, 32824): the current pack's stored entry to a
    // file, and a file into its temporary pack, after which the pack is loaded again.
    void ImportDataBlock();
    void ExportDataBlock();
    // The forced import of context menu 119 (32815), never enabled.
    void ForceImport();

    // Commands 32773 and 32776, passed on to the tree.
    void OpenGameFolder();
    void ChangeGamePath();

    // The picture the view shows (g_hDib), when there is one.
    std::shared_ptr<const DisplayPicture> Picture() const { return m_picture; }
    bool ImageReady() const { return m_bImageReady; }
    std::uint32_t ImageWidth() const { return m_nImgWidth; }
    std::uint32_t ImageHeight() const { return m_nImgHeight; }
    // The text typed into the number entry last.
    const std::string& NumberInput() const { return m_strNumberInput; }

    // The open data file, its current pack and where the view stands in it.
    content::OpenArchive& Archive() { return m_archive; }
    const content::OpenArchive& Archive() const { return m_archive; }

private:
    static constexpr std::uint32_t kStartPictureSide = 300;
    enum class PackWrite { NotNeeded, Written, Failed };

    // Writes the current pack to its temporary pack when it holds edits.
    PackWrite WriteModifiedPack();
    // Moves to pack `pack` after writing the modified pack; stays when the write failed.
    void MoveToPack(std::uint32_t pack);
    void ReloadShowingFrame(std::uint32_t frame);
    void EmptyPack(engine::KeptMemory kept = engine::KeptMemory::None);
    void ClearPicture();
    void Repaint();
    void UpdateCaption();
    void ShowTexture(std::span<const std::uint8_t> textureData);
    void ShowSoundPicture();
    // Shows `picture` with its size as the scroll size and `statusText` in the status pane.
    void ShowPicture(std::shared_ptr<DisplayPicture> picture, const std::string& statusText);
    void PlaySound(std::span<const std::uint8_t> stream);
    void ShowFrameFailure();
    void WarnAboutForeignTempPacks();

    // What the splash and reset of a game-folder command change, as it was before them.
    struct ShownBeforeReset {
        bool fileOpen, frameCmds, canSave, canRevert, imageReady, showSplash;
        std::string statusText;
        std::shared_ptr<DisplayPicture> picture;
    };

    PreviewPeers m_peers;
    content::OpenArchive m_archive;
    std::shared_ptr<DisplayPicture> m_picture;
    bool m_bImageReady = false;  // the view draws its picture
    bool m_bShowSplash = true;   // while no picture is ready, the view draws the splash picture
    std::uint32_t m_nImgWidth = kStartPictureSide;
    std::uint32_t m_nImgHeight = kStartPictureSide;
    std::string m_strNumberInput;
    PictureBuffers m_pictureBuffers;
    std::optional<ShownBeforeReset> m_beforeGameFolderReset;
    content::FrameTransferMemory m_transferMemory;  // m_strLastPath and m_strLastExt
    BatchCommands* m_batchCommands = nullptr;
};

}  // namespace workbench
