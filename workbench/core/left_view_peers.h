#pragma once
// What the file tree talks to: the settings file, the folder chooser, the preview and the
// application around it. The application implements these; tests record them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "workbench/core/tree_listing.h"

namespace workbench {

// The game folder in "Quarnel.ini"; every call reads or writes the file itself, so hand edits
// are seen at once.
class GamePathSettings {
public:
    virtual ~GamePathSettings() = default;
    // What the Open command reads, only while the settings file exists: the stored game folder
    // (empty when none); the [TOOLSET] options found raised are raised for the rest of the run.
    virtual std::string ReadOpenCommandSettings() = 0;
    // Stores the folder as it was obtained, creating the file when it is missing.
    virtual bool StoreGamePath(const std::string& folder) = 0;
};

class FolderPrompt {
public:
    virtual ~FolderPrompt() = default;
    // The chosen folder; empty when the user cancels or the choice is no file-system folder.
    virtual std::filesystem::path ChooseFolder(const std::string& title) = 0;
    // The same, with a cancel told apart from a choice: none when the user cancelled.
    virtual std::optional<std::filesystem::path> ChooseFolderUnlessCancelled(const std::string& title) {
        return ChooseFolder(title);
    }
};

// The preview's messages that the tree sends; the preview carries them out.
class PreviewRequests {
public:
    virtual ~PreviewRequests() = default;
    virtual void ResetView() = 0;     // UM_RESET_VIEW
    // Puts back what the reset of a game-folder command changed, when its chooser was cancelled.
    virtual void UndoGameFolderReset() = 0;
    // UM_OPEN_DATA_FILE: the file the tree selected, by its label and its full path.
    virtual void OpenDataFile(const std::string& name, const std::filesystem::path& path) = 0;
    virtual void PrevPack() = 0;
    virtual void NextPack() = 0;
    virtual void PrevFrame() = 0;
    virtual void NextFrame() = 0;
    virtual void FirstPack() = 0;
    virtual void LastPack() = 0;
    virtual void Import() = 0;
    virtual void Export() = 0;
    virtual void Save() = 0;
    virtual void Revert() = 0;
    virtual void GoToPack() = 0;
    virtual void GoToFrame() = 0;
    virtual void BatchImport() = 0;
    virtual void BatchExport() = 0;
    virtual void BatchG1lToOgg() = 0;
    virtual void BatchOggToG1l() = 0;
};

// The application state the tree reads and writes.
class LeftViewState {
public:
    virtual ~LeftViewState() = default;
    // g_bBusy: raised around batch imports and saves, also by the batch thread.
    virtual bool IsBusy() = 0;
    virtual void SetProgramFolder(const std::string& folderWithSeparator) = 0;  // g_strExeDir
    virtual void SetGameFolder(const std::filesystem::path& folder) = 0;        // g_strGameDir
    virtual void ClearFileCommands() = 0;  // g_bFileOpen and g_bFrameCmds
};

// The windows around the tree: the preview's picture state, the main window and the tree itself.
class LeftViewHost {
public:
    virtual ~LeftViewHost() = default;
    // Lowers the preview's image-ready flag and raises its splash flag, so that the reset preview
    // shows the splash picture.
    virtual void ShowSplashOnReset() = 0;
    virtual void ShowMainWindowTitle() = 0;  // the fixed title of the main window
    virtual void GamePathSet() = 0;          // UM_GAME_PATH_SET to the main window
    virtual void ShowTree(const FileTree& tree) = 0;
};

}  // namespace workbench
