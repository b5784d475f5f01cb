/*
 * Each double stands in for one interface the preview uses, and none of them shares state with
 * another. The display and the tree requests only record what they were told, in public fields.
 * The sound player logs each call as text in order and reports every play as having worked. The
 * three prompts hand out answers that a test queues up front, one per call. Tests fill the queues
 * before acting and inspect the fields afterwards.
 */
#pragma once
// Test doubles of what the preview talks to: they record every call and answer from a script.
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/file_prompts.h"
#include "platform/sound_player.h"
#include "workbench/core/left_view_peers.h"
#include "workbench/core/preview_peers.h"

namespace testsupport {

// Keeps only the latest value of each setting, so a test sees the state the preview left rather
// than the sequence of calls that led to it.
class RecordingDisplay final : public workbench::PreviewDisplay {
public:
    // Nothing means no show call has arrived yet; the other three name the most recent show call.
    enum class Shows { Nothing, Picture, Splash, Blank };

    void SetCaption(const std::string& text) override { caption = text; }
    void SetStatusText(const std::string& text) override { status = text; }
    void SetScrollSize(std::uint32_t width, std::uint32_t height) override {
        scrollWidth = width;
        scrollHeight = height;
    }
    void ShowPicture(std::shared_ptr<const workbench::DisplayPicture> shown) override {
        shows = Shows::Picture;
        // Stores a copy of the pointed-to picture, so the pointer must not be null.
        picture = *shown;
    }
    void ShowSplash() override {
        shows = Shows::Splash;
        // Clearing the picture here and in ShowBlank keeps picture set only while a picture is
        // what is shown.
        picture.reset();
    }
    void ShowBlank() override {
        shows = Shows::Blank;
        picture.reset();
    }

    std::string caption;
    std::string status;
    std::uint32_t scrollWidth = 0;
    std::uint32_t scrollHeight = 0;
    Shows shows = Shows::Nothing;
    std::optional<workbench::DisplayPicture> picture;
};

class RecordingSoundPlayer final : public platform::SoundPlayer {
public:
    // Stop and play go into one list so a test can check their relative order, such as a stop
    // before each play.
    void Stop() override { calls.push_back("stop"); }
    bool PlayOnce(const std::filesystem::path& waveFile) override {
        // Only the file name is logged, so call lists stay the same whatever scratch folder the
        // test used; played keeps the full path.
        calls.push_back("play " + waveFile.filename().string());
        played.push_back(waveFile);
        return true;
    }

    std::vector<std::string> calls;
    std::vector<std::filesystem::path> played;
};

class ScriptedNumberPrompt final : public workbench::NumberPrompt {
public:
    std::optional<std::string> AskNumber() override {
        ++asked;
        // An empty queue answers as Cancel, and asked still counts that call.
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<std::optional<std::string>> answers;  // nullopt: Cancel
    int asked = 0;
};

class ScriptedFilePrompts final : public content::FilePrompts {
public:
    std::optional<std::filesystem::path> ChooseOpenFile(const content::FileDialogRequest&) override {
        return Next();
    }
    std::optional<std::filesystem::path> ChooseSaveFile(const content::FileDialogRequest&) override {
        return Next();
    }

    std::deque<std::optional<std::filesystem::path>> answers;  // nullopt: Cancel

private:
    // Open and save prompts share this one queue, so answers are used in call order whichever
    // dialog asked; the request itself is ignored.
    std::optional<std::filesystem::path> Next() {
        if (answers.empty()) return std::nullopt;
        std::optional<std::filesystem::path> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Answers each folder prompt with the next scripted folder (empty: cancelled) and keeps its title.
class ScriptedFolderPrompt final : public workbench::FolderPrompt {
public:
    std::filesystem::path ChooseFolder(const std::string& title) override {
        titles.push_back(title);
        // Running out of answers gives the same empty path that a queued cancel would, after the
        // title has already been kept.
        if (answers.empty()) return {};
        std::filesystem::path answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<std::filesystem::path> answers;
    std::vector<std::string> titles;
};

class RecordingTreeRequests final : public workbench::TreeRequests {
public:
    // Each request is only logged by name; nothing opens or changes.
    void OpenGameFolder() override { calls.push_back("open game folder"); }
    void ChangeGamePath() override { calls.push_back("change game path"); }

    std::vector<std::string> calls;
};

}  // namespace testsupport
