/*
 * Builds the cores behind the file tree and the preview, wires them to each other, and forwards
 * their requests to the main window and the tree pane. Members are built in declaration order, so
 * the preview core can take references to the sound player, prompts, guard and this object, and
 * the tree core and batch windows can take the preview core. Pane commands are registered on the
 * router so that each one goes, when it runs, to whichever pane is active.
 */
#include "workbench/ui/pane_cores.h"

#include "platform/process_table.h"
#include "workbench/core/left_view_commands.h"
#include "workbench/core/main_window_texts.h"
#include "workbench/core/view_commands.h"
#include "workbench/ui/file_tree_pane.h"
#include "workbench/ui/main_window.h"
#include "workbench/ui/preview_canvas.h"
#include "workbench/ui/wx_text.h"

namespace workbench {

PaneCores::PaneCores(CMainFrame& mainWindow, FileTreePane& tree, PreviewCanvas& preview)
    : m_mainWindow(mainWindow),
      m_treePane(tree),
      m_guard(platform::SystemProcessTable()),
      m_numberPrompt(&mainWindow),
      m_filePrompts(&mainWindow),
      m_view(PreviewPeers{preview, m_player, m_numberPrompt, m_filePrompts, m_folderPrompt, *this, m_guard}),
      m_leftView(LeftViewPeers{m_settings, m_folderPrompt, m_view, m_state, *this}),
      m_batchView(m_view),
      m_batch(&mainWindow, m_folderPrompt, m_batchView, m_view.Archive()) {
    // Set after construction because the batch windows are built after the preview core that needs
    // their commands.
    m_view.SetBatchCommands(&m_batch.Commands());
    // A selection in the tree pane, or the loss of one as nullopt, goes straight to the tree core.
    tree.SetSelectionHandler(
        [this](std::optional<std::size_t> item) { m_leftView.OnSelectionChanged(item); });
}

void PaneCores::OnInitialUpdate() {
    m_leftView.OnInitialUpdate();
    m_view.OnInitialUpdate();
}

void PaneCores::RegisterCommands(CommandRouter& router) {
    // The active pane is read when the command runs, not when it is registered; the router is
    // captured by reference, so it must outlive these handlers.
    const auto route = [this, &router](std::uint32_t command) {
        router.SetHandler(command,
                          [this, &router, command] { RunPaneCommand(router.ActivePane(), command); });
    };
    for (const PreviewCommand& entry : PreviewCommands()) route(entry.command);
    for (const TreeCommand& entry : TreeCommands()) route(entry.command);
}

void PaneCores::RunPaneCommand(Pane active, std::uint32_t command) {
    // The tree runs the game-folder commands and hands the rest to the preview; the preview
    // runs its own and hands the game-folder commands to the tree. Either way one operation runs.
    if (active == Pane::Tree) {
        m_leftView.OnCommand(command);
    } else {
        RunPreviewCommand(command, m_view);
    }
}

void PaneCores::ShowSplashOnReset() { m_view.ShowSplashOnReset(); }

void PaneCores::ShowMainWindowTitle() { m_mainWindow.SetTitle(ToWx(MainWindowTitle())); }

void PaneCores::GamePathSet() { m_mainWindow.OnMsgGamePathSet(); }

void PaneCores::ShowTree(const FileTree& tree) { m_treePane.ShowTree(tree); }

void PaneCores::OpenGameFolder() { m_leftView.OnOpenGameFolder(); }

void PaneCores::ChangeGamePath() { m_leftView.OnChangeGamePath(); }

}  // namespace workbench
