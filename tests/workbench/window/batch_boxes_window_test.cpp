// The progress window among the others, with a window manager running: the boxes raised while a
// batch is prepared or runs come up over it, owned by it, with the focus; and a prepared import
// backs out through the window itself (abort, close, Escape) without writing anything.
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "batch_dialog_driver.h"
#include "content/batch/batch_state.h"
#include "platform/message_sink.h"
#include "platform/path_text.h"
#include "resources/resource_ids.h"
#include "tests/fixtures/game_folder_builder.h"
#include "tests/fixtures/picture_builder.h"
#include "window_fixture.h"
#include "window_manager.h"
#include "workbench/core/workbench_globals.h"
#include "workbench/ui/file_tree_pane.h"
#include "workbench/ui/message_box_sink.h"
#include "workbench/ui/pane_cores.h"
#include "workbench/ui/quarnel_app.h"

namespace {

namespace cmd = resources::command;
namespace ctl = resources::control;
using Bytes = std::vector<std::uint8_t>;
using windowtests::BoxWatcher;
using windowtests::KeptAbove;
using windowtests::ManagedWindow;
using windowtests::WindowManager;

class BatchAmongWindows : public windowtests::SampleArchiveBatches {
  protected:
    ~BatchAmongWindows() override { platform::SetMessageSink(nullptr); }

    // The import dialog confirmed over the mods folder: the progress window is up, ready.
    wxDialog& PrepareImport(workbench::CMainFrame& window) {
        windowtests::ParameterDialogDriver driver([&](workbench::BatchParameterDialog& dialog) {
            windowtests::TypeInto(windowtests::EditOf(dialog, ctl::kFolder), platform::Utf8FromPath(mods));
            windowtests::ClickOn(*dialog.FindWindow(wxID_OK));
        });
        EXPECT_TRUE(window.RunCommand(cmd::kBatchImport));
        EXPECT_TRUE(driver.driven);
        wxDialog* progress = nullptr;
        EXPECT_TRUE(windowtests::WaitUntil(
            [&] {
                progress = window.Cores().Batch().ProgressWindowOf().Window();
                return progress != nullptr && progress->IsShown();
            },
            "the progress window to show the prepared import"));
        return *progress;
    }

    // The import run to its end, and the data file opened again as it posted.
    void WaitUntilDone(wxDialog& progress) {
        EXPECT_TRUE(windowtests::WaitUntil(
            [&] { return !progress.IsShown() && !workbench::g_bBusy && workbench::g_bFileOpen; },
            "the import to end and open the data file again"));
    }

    // Boxes raised before and during an import over a refused picture, checked as they come.
    void BoxesComeUpOverTheProgressWindow(const std::string& screenshot) {
        WindowManager manager;
        ASSERT_TRUE(manager.Running());
        workbench::CMainFrame& window = OpenSampleArchive();
        testsupport::WriteFileBytes(mods / "00000001_00001.bmp", Bytes{'B', 'M', 1, 2, 3});
        messages.reset();
        platform::SetMessageSink(&realBoxes);
        BoxWatcher watcher(manager, screenshot, WXK_RETURN);

        wxDialog& progress = PrepareImport(window);
        // A click on the tree while the import is prepared: its busy refusal.
        window.TreePane()->SelectItem(window.TreePane()->ItemFor(0));
        ASSERT_TRUE(windowtests::WaitUntil([&] { return !watcher.seen.empty() && !watcher.BoxUp(); },
                                           "the tree's refusal to come and be answered"));
        ASSERT_EQ(watcher.seen.size(), 1u) << "the tree's refusal";
        windowtests::ClickOn(*progress.FindWindow(wxID_OK));
        WaitUntilDone(progress);
        ASSERT_TRUE(windowtests::WaitUntil([&] { return watcher.seen.size() >= 2 && !watcher.BoxUp(); },
                                           "the box about the refused picture to come and be answered"));
        for (const BoxWatcher::SeenBox& box : watcher.seen) {
            EXPECT_TRUE(box.onTop);
            EXPECT_TRUE(box.ownedByKeptAbove);
            EXPECT_TRUE(box.focused);
        }
        EXPECT_FALSE(workbench::g_bBusy);
        EXPECT_TRUE(workbench::g_bFileOpen);
    }

    workbench::MessageBoxSink realBoxes;
};

TEST_F(BatchAmongWindows, BoxesComeUpOverTheProgressWindowWithTheFocus) {
    BoxesComeUpOverTheProgressWindow(QUARNEL_BOX_SCREENSHOT_PREFIX "-zh.png");
}

TEST_F(BatchAmongWindows, BoxesComeUpOverTheProgressWindowWithTheFocusInEnglish) {
    ChooseEnglish();
    BoxesComeUpOverTheProgressWindow(QUARNEL_BOX_SCREENSHOT_PREFIX "-en.png");
}

// Each way out of the ready window, by a real key, the window manager's close and a click:
// nothing is written, the busy flag is down and every command is back. Then the import starts
// and Escape while it runs neither stops nor closes it.
TEST_F(BatchAmongWindows, APreparedImportBacksOutThroughTheReadyWindow) {
    WindowManager manager;
    ASSERT_TRUE(manager.Running());
    workbench::CMainFrame& window = OpenSampleArchive();
    // Imported, it would change the raw 4 × 2 texture of pack 1.
    testsupport::WriteFileBytes(mods / "00000001_00003.bmp",
                                fixtures::BuildBmp({4, -2, 32, true, Bytes(4 * 2 * 4, 0x5A)}));
    const Bytes before = ArchiveBytes();

    enum class Way { Escape, Close, Abort };
    for (const Way way : {Way::Escape, Way::Close, Way::Abort}) {
        SCOPED_TRACE(static_cast<int>(way));
        wxDialog& progress = PrepareImport(window);
        ASSERT_TRUE(workbench::g_bBusy);
        EXPECT_FALSE(window.Router().IsEnabled(cmd::kNextPack));
        // The window manager keeps the ready window above and focuses it in its own time.
        unsigned long ready = 0;
        ASSERT_TRUE(windowtests::WaitUntil(
            [&] {
                const std::vector<ManagedWindow> stack = manager.Stacking();
                const ManagedWindow* kept = KeptAbove(stack);
                ready = kept != nullptr ? kept->id : 0;
                return ready != 0 && manager.ActiveWindow() == ready;
            },
            "the ready window to be kept above with the focus"));
        if (way == Way::Escape) {
            windowtests::CaptureScreen(QUARNEL_BOX_SCREENSHOT_PREFIX "-ready.png");
            wxUIActionSimulator keys;
            keys.Char(WXK_ESCAPE);
        } else if (way == Way::Close) {
            manager.RequestClose(ready);
        } else {
            windowtests::ClickOn(*progress.FindWindow(wxID_CANCEL));
        }
        ASSERT_TRUE(windowtests::WaitUntil([&] { return !progress.IsShown() && !workbench::g_bBusy; },
                                           "the ready window to close and drop the import"));
        EXPECT_TRUE(window.Router().IsEnabled(cmd::kNextPack));
        EXPECT_TRUE(window.Router().IsEnabled(cmd::kBatchImport));
        EXPECT_EQ(ArchiveBytes(), before) << "nothing was imported";
        EXPECT_TRUE(messages->shown.empty());
    }

    wxDialog& progress = PrepareImport(window);
    windowtests::ClickOn(*progress.FindWindow(wxID_OK));
    wxUIActionSimulator keys;
    keys.Char(WXK_ESCAPE);
    WaitUntilDone(progress);
    EXPECT_NE(ArchiveBytes(), before) << "the started import ran to its end";
    EXPECT_FALSE(workbench::g_bBusy);
    EXPECT_TRUE(workbench::g_bFileOpen);
}

// A prepared import holds nothing yet: File > Exit drops it and the window closes, where the
// busy flag of its parameter dialog alone would refuse the close.
TEST_F(BatchAmongWindows, ExitDropsAPreparedImportAndCloses) {
    workbench::CMainFrame& window = OpenSampleArchive();
    const Bytes before = ArchiveBytes();
    PrepareImport(window);
    ASSERT_TRUE(workbench::g_bBusy);
    EXPECT_TRUE(window.RunCommand(cmd::kExit));
    ASSERT_TRUE(windowtests::WaitUntil([&] { return !frame; }, "the main window to close"));
    EXPECT_EQ(wxGetApp().MainWindow(), nullptr);
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_FALSE(workbench::g_bBusy);
    EXPECT_EQ(ArchiveBytes(), before);
}

}  // namespace
