// Leaving with unsaved edits, and backing out of Change game path: a frame of the sample archive
// imported through the preview turns Save on; closing then asks (save, discard, cancel) by a
// real box, and a cancelled folder dialog leaves the open file as it was.
#include <wx/app.h>

#include <functional>
#include <string>
#include <vector>

#include "batch_dialog_driver.h"
#include "file_dialog_answer.h"
#include "platform/message_sink.h"
#include "resources/resource_ids.h"
#include "tests/fixtures/game_folder_builder.h"
#include "tests/fixtures/picture_builder.h"
#include "window_fixture.h"
#include "window_manager.h"
#include "workbench/core/translate.h"
#include "workbench/core/workbench_globals.h"
#include "workbench/ui/file_tree_pane.h"
#include "workbench/ui/message_box_sink.h"
#include "workbench/ui/pane_cores.h"
#include "workbench/ui/preview_canvas.h"
#include "workbench/ui/quarnel_app.h"
#include "workbench/ui/wx_text.h"

namespace {

namespace cmd = resources::command;
using Bytes = std::vector<std::uint8_t>;
using platform::MessageAnswer;
using windowtests::BoxWatcher;
using windowtests::ManagedWindow;
using windowtests::WindowManager;

class LeavingTheWorkbench : public windowtests::SampleArchiveBatches {
  protected:
    ~LeavingTheWorkbench() override { platform::SetMessageSink(nullptr); }

    // The sample archive open with its third frame (the raw texture) replaced in memory; null
    // (with the failure added) when that did not come about.
    workbench::CMainFrame* OpenArchiveWithAnEdit() {
        workbench::CMainFrame& window = OpenSampleArchive();
        wxChildFocusEvent focused(window.Preview());
        window.Preview()->GetEventHandler()->ProcessEvent(focused);
        EXPECT_TRUE(window.RunCommand(cmd::kNextFrame));
        EXPECT_TRUE(window.RunCommand(cmd::kNextFrame));
        testsupport::WriteFileBytes(folder / "edit.bmp",
                                    fixtures::BuildBmp({4, -2, 32, true, Bytes(4 * 2 * 4, 0x3C)}));
        windowtests::SaveDialogAnswer answer(folder / "edit.bmp");
        EXPECT_TRUE(window.RunCommand(cmd::kImport));
        EXPECT_TRUE(answer.answered) << "the import showed no file dialog";
        EXPECT_TRUE(messages->shown.empty()) << messages->shown.front().text;
        if (!workbench::g_bCanSave) {
            ADD_FAILURE() << "the import did not turn Save on";
            return nullptr;
        }
        return &window;
    }

    // The close asked for by `close` is answered Cancel in the real box, by its Escape key.
    void CancelInTheRealBox(const WindowManager& manager, const std::string& screenshot,
                            const std::function<void()>& close) {
        const Bytes before = ArchiveBytes();
        messages.reset();
        platform::SetMessageSink(&realBoxes);
        // However this ends, later steps find the recorder in place again.
        const struct RecordAgain {
            std::unique_ptr<testsupport::RecordingMessageSink>& messages;
            ~RecordAgain() { messages = std::make_unique<testsupport::RecordingMessageSink>(); }
        } recordAgain{messages};
        {
            BoxWatcher watcher(manager, screenshot, WXK_ESCAPE);
            close();
            ASSERT_TRUE(windowtests::WaitUntil([&] { return !watcher.seen.empty() && !watcher.BoxUp(); },
                                               "the box about unsaved edits to come and be answered"));
            ASSERT_EQ(watcher.seen.size(), 1u);
            EXPECT_TRUE(watcher.seen[0].onTop);
            EXPECT_TRUE(watcher.seen[0].focused);
        }
        ASSERT_TRUE(frame) << "cancel keeps the window";
        EXPECT_TRUE(frame->IsShown());
        EXPECT_TRUE(workbench::g_bCanSave) << "cancel keeps every edit";
        EXPECT_EQ(ArchiveBytes(), before);
    }

    // The close asked for by `close` is answered `answer`: the window goes.
    void CloseAnswering(MessageAnswer answer, const std::function<void()>& close) {
        messages->Answer(answer);
        close();
        ASSERT_TRUE(windowtests::WaitUntil([&] { return !frame; }, "the main window to close"));
        EXPECT_EQ(wxGetApp().MainWindow(), nullptr);
        ASSERT_EQ(messages->shown.size(), 1u);
        EXPECT_EQ(messages->shown[0].text,
                  workbench::Translate("打开的文件还有未保存的修改。关闭前是否保存？"));
        EXPECT_EQ(messages->shown[0].buttons, platform::MessageButtons::YesNoCancel);
    }

    workbench::MessageBoxSink realBoxes;
};

TEST_F(LeavingTheWorkbench, ExitAsksAboutUnsavedEditsAndSavesThemWhenTold) {
    WindowManager manager;
    ASSERT_TRUE(manager.Running());
    workbench::CMainFrame* window = OpenArchiveWithAnEdit();
    ASSERT_NE(window, nullptr);
    const Bytes before = ArchiveBytes();
    ASSERT_NO_FATAL_FAILURE(CancelInTheRealBox(manager, QUARNEL_BOX_SCREENSHOT_PREFIX "-unsaved-zh.png",
                                               [&] { EXPECT_TRUE(window->RunCommand(cmd::kExit)); }));
    ASSERT_NO_FATAL_FAILURE(
        CloseAnswering(MessageAnswer::Yes, [&] { EXPECT_TRUE(window->RunCommand(cmd::kExit)); }));
    EXPECT_NE(ArchiveBytes(), before) << "the edit was saved";
}

TEST_F(LeavingTheWorkbench, TheCloseBoxAsksAboutUnsavedEditsAndDiscardsThemWhenTold) {
    ChooseEnglish();
    WindowManager manager;
    ASSERT_TRUE(manager.Running());
    ASSERT_NE(OpenArchiveWithAnEdit(), nullptr);
    const Bytes before = ArchiveBytes();
    unsigned long mainWindow = 0;
    for (const ManagedWindow& managed : manager.Stacking())
        if (managed.owner == 0) mainWindow = managed.id;
    ASSERT_NE(mainWindow, 0u);
    ASSERT_NO_FATAL_FAILURE(CancelInTheRealBox(manager, QUARNEL_BOX_SCREENSHOT_PREFIX "-unsaved-en.png",
                                               [&] { manager.RequestClose(mainWindow); }));
    ASSERT_NO_FATAL_FAILURE(CloseAnswering(MessageAnswer::No, [&] { manager.RequestClose(mainWindow); }));
    EXPECT_EQ(messages->shown[0].text, "The open file has unsaved changes. Save them before closing?");
    EXPECT_EQ(ArchiveBytes(), before) << "discarded: nothing was written";
}

// The folder dialog of Change game path cancelled: no box, and the file stays open and shown
// with its edit, its commands and its place in the tree.
TEST_F(LeavingTheWorkbench, ACancelledChangeOfGamePathLeavesTheOpenFileAsItWas) {
    workbench::CMainFrame* edited = OpenArchiveWithAnEdit();
    ASSERT_NE(edited, nullptr);
    workbench::CMainFrame& window = *edited;
    const wxString title = window.GetTitle();
    ASSERT_TRUE(window.Cores().View().Picture());
    const workbench::DisplayPicture picture = *window.Cores().View().Picture();
    const wxString status = window.GetStatusBar()->GetStatusText(1);
    const wxTreeItemId selected = window.TreePane()->GetSelection();
    {
        windowtests::FolderDialogCancel cancel;
        EXPECT_TRUE(window.RunCommand(cmd::kChangeGamePath));
        ASSERT_TRUE(windowtests::WaitUntil([&] { return cancel.cancelled; },
                                           "the folder dialog of Change game path to be cancelled"));
    }
    windowtests::CaptureScreen(QUARNEL_BOX_SCREENSHOT_PREFIX "-game-path-cancelled.png");
    EXPECT_TRUE(messages->shown.empty()) << messages->shown.front().text;
    EXPECT_TRUE(workbench::g_bFileOpen);
    EXPECT_TRUE(workbench::g_bFrameCmds);
    EXPECT_TRUE(workbench::g_bCanSave);
    EXPECT_EQ(window.GetTitle(), title);
    EXPECT_EQ(window.GetStatusBar()->GetStatusText(1), status);
    ASSERT_TRUE(window.Cores().View().Picture());
    EXPECT_EQ(*window.Cores().View().Picture(), picture);
    EXPECT_EQ(window.TreePane()->GetSelection(), selected);
    EXPECT_EQ(workbench::FromWx(window.TreePane()->GetItemText(selected)), "LINKDATA.IDX");
    EXPECT_TRUE(window.Router().IsEnabled(cmd::kSave));
}

}  // namespace
