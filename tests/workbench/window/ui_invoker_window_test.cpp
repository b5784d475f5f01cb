// The program's invoker with the toolkit's real event loop: a std::thread drives the UI thread
// through it, and boxes it raises are shown there.
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/message_sink.h"
#include "platform/ui_invoker.h"
#include "window_fixture.h"
#include "workbench/ui/message_box_sink.h"
#include "workbench/ui/quarnel_app.h"
#include "workbench/ui/wx_text.h"

using windowtests::StartedWorkbench;

namespace {

// Answers every message box at once and notes what it said; other dialogs show as usual.
class MessageBoxAnswers : public wxModalDialogHook {
  public:
    explicit MessageBoxAnswers(int answer) : m_answer(answer) { Register(); }
    ~MessageBoxAnswers() override { Unregister(); }

    std::vector<std::string> texts;
    bool allOnUiThread = true;

  protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (box == nullptr) return wxID_NONE;
        texts.push_back(workbench::FromWx(box->GetMessage()));
        allOnUiThread = allOnUiThread && wxIsMainThread();
        return m_answer;
    }
    void Exit(wxDialog*) override {}

  private:
    int m_answer;
};

// The program's own box sink instead of the fixture's recorder.
class ProgramBoxes {
  public:
    ProgramBoxes() { platform::SetMessageSink(&m_sink); }
    ~ProgramBoxes() { platform::SetMessageSink(nullptr); }

  private:
    workbench::MessageBoxSink m_sink;
};

const platform::Message kExportFailed{platform::MessageForm::Plain, "导出失败！", "Warning!",
                                      platform::MessageButtons::YesNo, platform::MessageIcon::None};

}  // namespace

TEST_F(StartedWorkbench, AWorkerDrivesTheUiThreadWhileItRunsAModalLoop) {
    workbench::CMainFrame& window = Start();
    messages.reset();
    ProgramBoxes boxes;
    MessageBoxAnswers answers(wxID_NO);
    // The UI thread waits in a modal loop of its own, as it does while any dialog is up.
    wxDialog modal(&window, wxID_ANY, "modal");
    constexpr int kCalls = 200;
    int ran = 0;
    bool allOnUiThread = true;
    bool nestedRanInline = false;
    std::atomic<bool> inOrder{true};
    platform::MessageAnswer answer = platform::MessageAnswer::Yes;
    std::thread worker([&] {
        for (int i = 0; i < kCalls; ++i) {
            platform::InvokeOnUiThread([&] {
                allOnUiThread = allOnUiThread && wxIsMainThread();
                ++ran;
                // Already on the UI thread: runs here instead of waiting for itself.
                if (i == 0) platform::InvokeOnUiThread([&] { nestedRanInline = ran == 1; });
            });
            if (ran != i + 1) inOrder = false;
            if (i == kCalls / 2) answer = platform::ShowMessage(kExportFailed);
        }
        platform::PostToUiThread([&] { modal.EndModal(wxID_OK); });
    });
    wxTimer giveUp;
    giveUp.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { modal.EndModal(wxID_ABORT); });
    giveUp.StartOnce(static_cast<int>(std::chrono::milliseconds(windowtests::kStateDeadline).count()));
    const int result = modal.ShowModal();
    giveUp.Stop();
    if (result != wxID_OK) wxGetApp().OnExit();  // releases a stuck worker, so the join returns
    worker.join();

    EXPECT_EQ(result, wxID_OK) << "the worker's calls did not run inside the modal loop";
    EXPECT_EQ(ran, kCalls);
    EXPECT_TRUE(inOrder) << "a synchronous call returned before the UI thread ran it";
    EXPECT_TRUE(allOnUiThread);
    EXPECT_TRUE(nestedRanInline);
    EXPECT_EQ(answers.texts, std::vector<std::string>{"导出失败！"});
    EXPECT_TRUE(answers.allOnUiThread);
    EXPECT_EQ(answer, platform::MessageAnswer::No);
}

TEST_F(StartedWorkbench, ClosingTheProgramReleasesAWorkerWaitingForABox) {
    Start();
    messages.reset();
    ProgramBoxes boxes;
    MessageBoxAnswers answers(wxID_NO);
    std::atomic<bool> asking{false};
    platform::MessageAnswer answer = platform::MessageAnswer::No;
    std::thread worker([&] {
        asking = true;
        answer = platform::ShowMessage(kExportFailed);
    });
    // The UI thread does not pump, so the box waits in its queue until the program closes.
    while (!asking) wxMilliSleep(1);
    wxMilliSleep(50);
    wxGetApp().OnExit();
    worker.join();
    Settle();  // the dropped box must not come up late either

    EXPECT_TRUE(answers.texts.empty());
    EXPECT_EQ(answer, platform::MessageAnswer::Yes) << "nobody can press a button: the first one answers";
    platform::InvokeOutcome late = platform::InvokeOutcome::Ran;
    std::thread([&] { late = platform::InvokeOnUiThread([] {}); }).join();
    EXPECT_EQ(late, platform::InvokeOutcome::ShutDown);
}
