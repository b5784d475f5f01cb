// The folder sound conversion under a real window: "批量 g1l->ogg" asks for its two folders in the
// toolkit's own folder dialogs and turns the sample game's sounds into Ogg files.
#include <wx/dirdlg.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "file_dialog_answer.h"
#include "platform/path_text.h"
#include "resources/resource_ids.h"
#include "tests/fixtures/game_folder_builder.h"
#include "window_fixture.h"
#include "workbench/ui/wx_text.h"

namespace {

namespace cmd = resources::command;
using windowtests::StartedWorkbench;
namespace sample = fixtures::sample_game;

// Answers each folder dialog in turn while its real modal loop runs: the modal hook learns of the
// dialog, a timer notes its title, moves it to the next folder and, once the chooser holds that
// folder, accepts it as the dialog's OK response does (a chooser that never does is cancelled).
class FolderDialogAnswers : public wxModalDialogHook {
  public:
    explicit FolderDialogAnswers(std::deque<std::filesystem::path> folders) : m_folders(std::move(folders)) {
        Register();
        m_poll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { AnswerShownDialog(); });
        m_poll.Start(50);
    }
    ~FolderDialogAnswers() override { Unregister(); }

    std::vector<std::string> titles;

  protected:
    int Enter(wxDialog* dialog) override {
        if (auto* folderDialog = dynamic_cast<wxDirDialog*>(dialog)) {
            m_dialog = folderDialog;
            m_set = false;
        }
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        if (dialog == m_dialog) m_dialog = nullptr;
    }

  private:
    void AnswerShownDialog() {
        if (m_dialog == nullptr || !m_dialog->IsShown() || m_folders.empty()) return;
        if (!m_set) {
            m_set = true;
            titles.push_back(workbench::FromWx(m_dialog->GetMessage()));
            m_chooser.Set(*m_dialog, m_folders.front());
            return;
        }
        const windowtests::PathInChooser::State state = m_chooser.Check(*m_dialog);
        if (state == windowtests::PathInChooser::State::Waiting) return;
        m_folders.pop_front();
        wxDirDialog* dialog = m_dialog;
        m_dialog = nullptr;
        if (state == windowtests::PathInChooser::State::Held)
            dialog->GTKOnAccept();
        else
            dialog->GTKOnCancel();
    }

    std::deque<std::filesystem::path> m_folders;
    wxDirDialog* m_dialog = nullptr;
    bool m_set = false;
    windowtests::PathInChooser m_chooser;
    wxTimer m_poll;
};

TEST_F(StartedWorkbench, BatchG1lToOggConvertsAFolderOfTheSampleSoundsThroughTheFolderDialogs) {
    const fixtures::BuiltGameFolder game = fixtures::WriteSampleGameFolder(folder / "game");
    const std::filesystem::path sounds = folder / "声音";
    const std::filesystem::path oggs = folder / "ogg files";
    std::filesystem::create_directories(sounds);
    std::filesystem::create_directories(oggs);
    std::filesystem::copy_file(game.looseSound, sounds / "BGM01.G1L");
    std::filesystem::copy_file(game.looseSound, sounds / sample::kLooseSoundName);

    workbench::CMainFrame& window = Start();
    window.Raise();
    FolderDialogAnswers answers({sounds, oggs});
    EXPECT_TRUE(window.RunCommand(cmd::kBatchG1lToOgg));
    Settle(100);

    EXPECT_EQ(answers.titles,
              (std::vector<std::string>{"请指定存放g1l文件的源目录", "请指定存放转换后ogg文件的存放路径"}));
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, "目录下所有g1l文件转换完成！");
    EXPECT_EQ(testsupport::ReadFileBytes(oggs / "BGM01.ogg"), game.soundOgg);
    EXPECT_EQ(testsupport::ReadFileBytes(oggs / "bgm.ogg"), game.soundOgg);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(oggs), {}), 2);
}

}  // namespace
