#pragma once
// The rules behind the two panes and what they talk to: the file tree's and the preview's
// cores, the sound player, the game-process guard, the settings file and the prompts. The
// main window owns one; it outlives neither pane.
#include "platform/system_sound_player.h"
#include "workbench/core/batch_view_adapter.h"
#include "workbench/core/command_router.h"
#include "workbench/core/game_process_guard.h"
#include "workbench/core/left_view_core.h"
#include "workbench/core/left_view_globals.h"
#include "workbench/core/quarnel_view_core.h"
#include "workbench/ui/batch_windows.h"
#include "workbench/ui/file_dialog_prompts.h"
#include "workbench/ui/folder_prompt.h"
#include "workbench/ui/number_entry_dialog.h"

namespace workbench {

class CMainFrame;
class FileTreePane;
class PreviewCanvas;

class PaneCores final : private LeftViewHost, private TreeRequests {
  public:
    PaneCores(CMainFrame& mainWindow, FileTreePane& tree, PreviewCanvas& preview);

    // The initial updates of both panes, the tree's first.
    void OnInitialUpdate();

    // Gives the router the panes' commands: each runs the active pane's handler.
    void RegisterCommands(CommandRouter& router);

    LeftViewCore& Tree() { return m_leftView; }
    CQuarnelView& View() { return m_view; }
    BatchWindows& Batch() { return m_batch; }

  private:
    void ShowSplashOnReset() override;
    void ShowMainWindowTitle() override;
    void GamePathSet() override;
    void ShowTree(const FileTree& tree) override;
    void OpenGameFolder() override;
    void ChangeGamePath() override;

    void RunPaneCommand(Pane active, std::uint32_t command);

    CMainFrame& m_mainWindow;
    FileTreePane& m_treePane;
    platform::SystemSoundPlayer m_player;
    GameProcessGuard m_guard;
    NumberEntryPrompt m_numberPrompt;
    FileDialogPrompts m_filePrompts;
    DirDialogFolderPrompt m_folderPrompt;
    SettingsFileGamePath m_settings;
    GlobalLeftViewState m_state;
    CQuarnelView m_view;
    LeftViewCore m_leftView;
    BatchViewAdapter m_batchView;
    // Last, so that a batch still ending is joined before what it calls goes.
    BatchWindows m_batch;
};

}  // namespace workbench
