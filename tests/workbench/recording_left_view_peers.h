/*
 * One object implements all five peer interfaces of the tree core, so Peers() hands it out in
 * every role. Every call except IsBusy appends a line to log that names the call and any argument,
 * so a test can compare the whole sequence in one check. Answers come from public fields a test
 * fills beforehand: storedGamePath is returned by the settings read and overwritten by
 * StoreGamePath, chosenFolders is consumed front first, cancelledChoices counts down, and
 * busyAnswers is consumed with its last answer repeating. Trees passed to ShowTree are kept in
 * shownTrees.
 */
#pragma once
// The tree's peers for tests: a stored game folder in memory, a folder chooser with scripted answers,
// and a preview and host that write every call into one log, so the order can be checked.
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/path_text.h"
#include "workbench/core/left_view_core.h"

namespace testsupport {

class RecordingLeftViewPeers final : public workbench::GamePathSettings,
                                     public workbench::FolderPrompt,
                                     public workbench::PreviewRequests,
                                     public workbench::LeftViewState,
                                     public workbench::LeftViewHost {
public:
    // All five references point to this object, so it must outlive any LeftViewPeers built from
    // it.
    workbench::LeftViewPeers Peers() { return {*this, *this, *this, *this, *this}; }

    // GamePathSettings
    std::string ReadOpenCommandSettings() override {
        Log("ReadOpenCommandSettings");
        return storedGamePath;
    }
    bool StoreGamePath(const std::string& folder) override {
        Log("StoreGamePath " + folder);
        storedGamePath = folder;
        // Storing always succeeds here, and the next settings read returns the stored folder.
        return true;
    }

    // FolderPrompt
    std::filesystem::path ChooseFolder(const std::string& title) override {
        Log("ChooseFolder " + title);
        // The request is logged even when no folder is queued; an empty queue answers with an
        // empty path, a choice without a folder.
        if (chosenFolders.empty()) return {};
        std::filesystem::path chosen = chosenFolders.front();
        chosenFolders.pop_front();
        return chosen;
    }
    // The next `cancelledChoices` choices are cancelled; a chosen empty path is a choice without one.
    std::optional<std::filesystem::path> ChooseFolderUnlessCancelled(const std::string& title) override {
        // With no cancellation pending the call falls through to ChooseFolder, which logs and
        // consumes the queue as usual.
        if (cancelledChoices == 0) return ChooseFolder(title);
        --cancelledChoices;
        Log("ChooseFolder " + title + " (cancelled)");
        return std::nullopt;
    }

    // PreviewRequests
    void ResetView() override { Log("ResetView"); }
    void UndoGameFolderReset() override { Log("UndoGameFolderReset"); }
    void OpenDataFile(const std::string& name, const std::filesystem::path& path) override {
        Log("OpenDataFile " + name + " " + platform::Utf8FromPath(path));
    }
    void PrevPack() override { Log("PrevPack"); }
    void NextPack() override { Log("NextPack"); }
    void PrevFrame() override { Log("PrevFrame"); }
    void NextFrame() override { Log("NextFrame"); }
    void FirstPack() override { Log("FirstPack"); }
    void LastPack() override { Log("LastPack"); }
    void Import() override { Log("Import"); }
    void Export() override { Log("Export"); }
    void Save() override { Log("Save"); }
    void Revert() override { Log("Revert"); }
    void GoToPack() override { Log("GoToPack"); }
    void GoToFrame() override { Log("GoToFrame"); }
    void BatchImport() override { Log("BatchImport"); }
    void BatchExport() override { Log("BatchExport"); }
    void BatchG1lToOgg() override { Log("BatchG1lToOgg"); }
    void BatchOggToG1l() override { Log("BatchOggToG1l"); }

    // LeftViewState
    bool IsBusy() override {
        if (busyAnswers.empty()) return false;
        const bool busy = busyAnswers.front();
        // The front answer is removed only while another follows it, so the last one answers every
        // later call.
        if (busyAnswers.size() > 1) busyAnswers.pop_front();
        return busy;
    }
    void SetProgramFolder(const std::string& folderWithSeparator) override {
        Log("SetProgramFolder " + folderWithSeparator);
    }
    void SetGameFolder(const std::filesystem::path& folder) override {
        Log("SetGameFolder " + platform::Utf8FromPath(folder));
    }
    void ClearFileCommands() override { Log("ClearFileCommands"); }

    // LeftViewHost
    void ShowSplashOnReset() override { Log("ShowSplashOnReset"); }
    void ShowMainWindowTitle() override { Log("ShowMainWindowTitle"); }
    void GamePathSet() override { Log("GamePathSet"); }
    void ShowTree(const workbench::FileTree& tree) override {
        Log("ShowTree");
        shownTrees.push_back(tree);
    }

    void Log(std::string entry) { log.push_back(std::move(entry)); }

    std::string storedGamePath;  // as the settings file holds it; empty when none
    std::deque<std::filesystem::path> chosenFolders;
    // Counted down by ChooseFolderUnlessCancelled only; ChooseFolder itself ignores it.
    int cancelledChoices = 0;
    std::deque<bool> busyAnswers;  // the last answer repeats

    std::vector<std::string> log;
    // Copies of each tree shown, in the order they were shown.
    std::vector<workbench::FileTree> shownTrees;
};

}  // namespace testsupport
