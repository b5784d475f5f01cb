/*
 * Carries out the file tree's behaviour through the interfaces in LeftViewPeers. A game-folder
 * command resets the preview, obtains a folder from the settings or the chooser, stores it and
 * rebuilds the FileTree from a folder scan. A selection change opens the chosen file in the
 * preview unless work is busy. Other commands go through the tree's command table.
 */
#include "workbench/core/left_view_core.h"

#include "content/failure_boxes.h"
#include "content/translate.h"
#include "engine/path_utils.h"
#include "platform/folders.h"
#include "platform/message_sink.h"
#include "platform/path_text.h"
#include "workbench/core/game_executable.h"
#include "workbench/core/left_view_commands.h"

namespace workbench {
namespace {

void ShowMissingGameExecutable() {
    platform::Message message;
    message.form = platform::MessageForm::Owned;
    // The message is built from two translated pieces around the executable's name; the caption
    // stays untranslated.
    message.text = content::Translate("没有找到") + std::string(kGameExecutableName) +
                   content::Translate("，请重新选择游戏目录！");
    message.caption = "Error!";
    message.buttons = platform::MessageButtons::Ok;
    message.icon = platform::MessageIcon::None;
    platform::ShowMessage(message);
}

}  // namespace

LeftViewCore::LeftViewCore(LeftViewPeers peers) : m_peers(peers) {}

void LeftViewCore::OnInitialUpdate() { m_peers.state.SetProgramFolder(engine::GetExeFolderWithSlash()); }

void LeftViewCore::OnOpenGameFolder() { RunGameFolderCommand(GameFolderCommand::Open); }

void LeftViewCore::OnChangeGamePath() { RunGameFolderCommand(GameFolderCommand::ChangeGamePath); }

bool LeftViewCore::OnCommand(std::uint32_t command) {
    return RunTreeCommand(command, *this, m_peers.preview);
}

void LeftViewCore::RunGameFolderCommand(GameFolderCommand command) {
    LeftViewHost& host = m_peers.host;
    LeftViewState& state = m_peers.state;
    // The preview is reset before any folder is asked for; a cancelled chooser then undoes the
    // reset.
    host.ShowSplashOnReset();
    m_peers.preview.ResetView();

    const ObtainedFolder obtained = ObtainGameFolder(command);
    if (obtained.cancelled) {
        // The open file stays open and shown, as before the command.
        m_peers.preview.UndoGameFolderReset();
        return;
    }
    // A folder that lacks the game arrives here as none. Nothing is stored and the tree keeps its
    // old listing, yet the file commands are still cleared below.
    if (const std::optional<std::string>& folder = obtained.folder) {
        // The result of storing is not checked; the folder is used for this run either way.
        m_peers.settings.StoreGamePath(*folder);
        if (command == GameFolderCommand::Open) host.GamePathSet();
        const std::filesystem::path gameFolder =
            platform::PathFromUtf8(engine::TrimTrailingBackslashes(*folder));
        state.SetGameFolder(gameFolder);
        RebuildTree(gameFolder);
    }

    // Both branches clear the file commands and show the title; only the order of the two calls
    // differs.
    if (command == GameFolderCommand::Open) {
        state.ClearFileCommands();
        host.ShowMainWindowTitle();
    } else {
        host.ShowMainWindowTitle();
        state.ClearFileCommands();
    }
}

LeftViewCore::ObtainedFolder LeftViewCore::ObtainGameFolder(GameFolderCommand command) {
    const std::string stored =
        command == GameFolderCommand::Open ? m_peers.settings.ReadOpenCommandSettings() : std::string();
    if (!stored.empty()) {
        if (IsGameFolder(platform::PathFromUtf8(stored))) return {false, stored};
        // A stored folder that lost the game would otherwise fail every Open, and Change game
        // path stays disabled until an Open succeeds: offer the chooser once.
        ShowMissingGameExecutable();
    }
    return ChooseGameFolder();
}

LeftViewCore::ObtainedFolder LeftViewCore::ChooseGameFolder() {
    const std::optional<std::filesystem::path> choice =
        m_peers.folderPrompt.ChooseFolderUnlessCancelled(content::Translate("请设置GRENVALD的游戏目录"));
    if (!choice) return {true, std::nullopt};
    const std::string chosen = platform::Utf8FromPath(*choice);
    // A chosen folder without the game is reported and returned as none rather than as a cancel,
    // so the preview stays reset.
    if (IsGameFolder(*choice)) return {false, chosen};
    ShowMissingGameExecutable();
    return {false, std::nullopt};
}

void LeftViewCore::RebuildTree(const std::filesystem::path& gameFolder) {
    m_tree = ScanGameFolder(gameFolder, content::Translate("文件目录"));
    m_peers.host.ShowTree(m_tree);
}

void LeftViewCore::OnSelectionChanged(std::optional<std::size_t> caretItem) {
    LeftViewState& state = m_peers.state;
    if (state.IsBusy()) {
        content::ShowWarning("正在处理数据包中……请勿切换所选文件！");
        return;
    }
    // Nothing opens when there is no selection, for item 0, or for an index beyond the current
    // listing.
    if (!caretItem || *caretItem == 0 || *caretItem >= m_tree.items.size()) return;
    const TreeItem& item = m_tree.items[*caretItem];
    // Folders are told apart by asking the file system about the item's path.
    if (platform::IsFolder(item.fullPath)) return;
    // The batch thread may have raised the flag meanwhile; then the opening must not start.
    if (state.IsBusy()) {
        m_peers.preview.ResetView();
        return;
    }
    m_peers.preview.OpenDataFile(item.label, item.fullPath);
}

}  // namespace workbench
