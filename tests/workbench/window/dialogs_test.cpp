/*
 * Checks the about box and the message boxes that MessageBoxSink shows, against a started main
 * window, using wxWidgets' modal-dialog testing support. ExpectMessage is passed to wxTEST_DIALOG
 * as the expected modal. When the box opens, it copies the message and caption into the test's
 * strings and returns the button id that becomes the box's result. The last test calls Show from a
 * worker thread while the UI thread waits inside wxTEST_DIALOG. It checks that the box still
 * passes through the expectation and that its answer reaches the worker.
 */
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <atomic>
#include <thread>

#include "platform/message_sink.h"
#include "window_fixture.h"
#include "workbench/ui/about_dialog.h"
#include "workbench/ui/message_box_sink.h"
#include "workbench/ui/wx_text.h"

using windowtests::StartedWorkbench;
using workbench::FromWx;

namespace {

// Answers a message box and records what it said.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog> {
  public:
    ExpectMessage(std::string* text, std::string* caption, int answer)
        : m_text(text), m_caption(caption), m_answer(answer) {}

  protected:
    // Runs in place of showing the dialog. The returned id stands as the dialog's result, and the
    // tests expect wxID_NO to come back from Show as MessageAnswer::No.
    int OnInvoked(wxMessageDialog* dialog) const override {
        *m_text = FromWx(dialog->GetMessage());
        *m_caption = FromWx(dialog->GetTitle());
        return m_answer;
    }

  private:
    // Both strings are the test's locals and must outlive the wxTEST_DIALOG call that uses this
    // expectation.
    std::string* m_text;
    std::string* m_caption;
    int m_answer;
};

}  // namespace

TEST_F(StartedWorkbench, TheAboutBoxIsBuiltFromItsTemplate) {
    workbench::CMainFrame& window = Start();
    workbench::CAboutDlg about(&window);
    EXPECT_EQ(FromWx(about.GetTitle()), "关于 Quarnel");
    auto* ok = dynamic_cast<wxButton*>(about.FindWindow(wxID_OK));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(FromWx(ok->GetLabel()), "确定");
    // The template gives the client size in dialog units, so 239 x 108 is converted with the
    // dialog's own font before comparing.
    EXPECT_EQ(about.GetClientSize(), about.ConvertDialogToPixels(wxSize(239, 108)));
    EXPECT_TRUE(about.HasFlag(wxCLOSE_BOX));
}

TEST_F(StartedWorkbench, MessageBoxesShowTheirCaptionsAndAnswers) {
    Start();
    workbench::MessageBoxSink boxes;
    std::string text, caption;
    platform::MessageAnswer answer = platform::MessageAnswer::Ok;
    wxTEST_DIALOG(answer = boxes.Show({platform::MessageForm::Application, "正在处理数据包中", "",
                                       platform::MessageButtons::Ok, platform::MessageIcon::None}),
                  ExpectMessage(&text, &caption, wxID_OK));
    EXPECT_EQ(text, "正在处理数据包中");
    // The first box is given an empty caption, and it comes up with the application caption
    // instead.
    EXPECT_EQ(caption, "Quarnel");
    EXPECT_EQ(answer, platform::MessageAnswer::Ok);

    wxTEST_DIALOG(answer = boxes.Show({platform::MessageForm::Owned, "游戏正在运行！", "Error!",
                                       platform::MessageButtons::YesNo, platform::MessageIcon::None}),
                  ExpectMessage(&text, &caption, wxID_NO));
    EXPECT_EQ(caption, "Error!");
    EXPECT_EQ(answer, platform::MessageAnswer::No);
}

TEST_F(StartedWorkbench, ABoxAskedForOnAnotherThreadIsShownByTheUiThread) {
    Start();
    workbench::MessageBoxSink boxes;
    std::string text, caption;
    std::atomic<bool> answered{false};
    platform::MessageAnswer answer = platform::MessageAnswer::No;
    // The whole block, including the wait, runs while the expectation is active. answered is
    // atomic because the worker writes it while the UI thread polls it. answer is read only after
    // join.
    wxTEST_DIALOG(
        {
            std::thread worker([&] {
                answer = boxes.Show({platform::MessageForm::Plain, "导出失败！", "Warning!",
                                     platform::MessageButtons::YesNo, platform::MessageIcon::None});
                answered = true;
            });
            EXPECT_TRUE(windowtests::WaitUntil([&] { return answered.load(); }, "the box to be answered"));
            worker.join();
        },
        ExpectMessage(&text, &caption, wxID_YES));
    EXPECT_EQ(text, "导出失败！");
    EXPECT_EQ(caption, "Warning!");
    EXPECT_EQ(answer, platform::MessageAnswer::Yes);
}
