#pragma once
// The file tree's behaviour without its window: the game-folder commands, the listing it shows
// and what a selection asks of the preview.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "workbench/core/left_view_peers.h"
#include "workbench/core/tree_listing.h"

namespace workbench {

struct LeftViewPeers {
    GamePathSettings& settings;
    FolderPrompt& folderPrompt;
    PreviewRequests& preview;
    LeftViewState& state;
    LeftViewHost& host;
};

class LeftViewCore {
public:
    explicit LeftViewCore(LeftViewPeers peers);

    // Once the tree window exists: records the program folder. The tree stays empty until Open.
    void OnInitialUpdate();

    // Open (command 32773, and UM_OPEN_GAME_FOLDER from the preview): the stored game folder,
    // else the folder chooser.
    void OnOpenGameFolder();
    // Change game path (command 32776, and UM_CHANGE_GAME_PATH): always the folder chooser.
    void OnChangeGamePath();

    // The tree's selection moved to item `caretItem` of Tree() (none: no item is selected).
    void OnSelectionChanged(std::optional<std::size_t> caretItem);

    // Runs a command that the tree handles while it is the active pane; false for any other.
    bool OnCommand(std::uint32_t command);

    const FileTree& Tree() const { return m_tree; }

private:
    enum class GameFolderCommand { Open, ChangeGamePath };

    void RunGameFolderCommand(GameFolderCommand command);
    // How a game-folder command obtained its folder.
    struct ObtainedFolder {
        bool cancelled = false;             // the chooser was cancelled: nothing may change
        std::optional<std::string> folder;  // as stored or chosen, unchanged; none: lacks the game
    };
    ObtainedFolder ObtainGameFolder(GameFolderCommand command);
    ObtainedFolder ChooseGameFolder();
    void RebuildTree(const std::filesystem::path& gameFolder);

    LeftViewPeers m_peers;
    FileTree m_tree;
};

}  // namespace workbench
