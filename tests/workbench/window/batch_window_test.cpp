// The batch road under real windows: the pictures of the sample archive exported through the
// export dialog and the progress dialog, one of them edited, and the folder imported again
// through the import dialog and the progress dialog; the dialogs are driven by keys and clicks.
#include <wx/app.h>
#include <wx/button.h>

#include <string>
#include <vector>

#include "batch_dialog_driver.h"
#include "content/batch/batch_state.h"
#include "content/frames/shown_frame_node.h"
#include "platform/path_text.h"
#include "resources/resource_ids.h"
#include "tests/fixtures/archive_reader.h"
#include "tests/fixtures/game_folder_builder.h"
#include "window_fixture.h"
#include "workbench/core/workbench_globals.h"
#include "workbench/ui/batch_parameter_dialogs.h"
#include "workbench/ui/pane_cores.h"
#include "workbench/ui/quarnel_app.h"
#include "workbench/ui/wx_text.h"

namespace {

namespace cmd = resources::command;
namespace ctl = resources::control;
using Bytes = std::vector<std::uint8_t>;

using windowtests::StartedWorkbench;

using windowtests::ClickOn;
using windowtests::EditOf;
using windowtests::ParameterDialogDriver;
using windowtests::TypeInto;

class BatchRoad : public windowtests::SampleArchiveBatches {
  protected:
    // Presses the progress dialog's start button and waits until the batch has hidden it.
    void StartAndWait(workbench::CMainFrame& window) {
        wxDialog* progress = window.Cores().Batch().ProgressWindowOf().Window();
        ASSERT_NE(progress, nullptr);
        ASSERT_TRUE(progress->IsShown());
        ClickOn(*progress->FindWindow(wxID_OK));
        EXPECT_TRUE(windowtests::WaitUntil([&] { return !progress->IsShown() && !workbench::g_bBusy; },
                                           "the batch to finish"));
    }

    // The progress window up for the batch just confirmed.
    void WaitForTheProgressWindow(workbench::CMainFrame& window) {
        ASSERT_TRUE(windowtests::WaitUntil(
            [&] {
                wxDialog* progress = window.Cores().Batch().ProgressWindowOf().Window();
                return progress != nullptr && progress->IsShown();
            },
            "the progress window to show the batch"));
    }

    std::vector<std::string> ModFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(mods))
            names.push_back(platform::Utf8FromPath(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace

TEST_F(BatchRoad, PicturesExportedEditedAndImportedComeBackInTheArchive) {
    workbench::CMainFrame& window = OpenSampleArchive();
    const std::vector<Bytes> storedBefore = fixtures::ReadArchiveEntries(game.archive.indexPath, false);
    const std::string modsText = platform::Utf8FromPath(mods);

    {
        ParameterDialogDriver driver([&](workbench::BatchParameterDialog& dialog) {
            EXPECT_EQ(workbench::FromWx(dialog.GetTitle()), "批量导出参数设定");
            TypeInto(EditOf(dialog, ctl::kRangeStart), "1");
            TypeInto(EditOf(dialog, ctl::kRangeEnd), "9");
            TypeInto(EditOf(dialog, ctl::kFolder), modsText + "/");
            ClickOn(*dialog.FindWindow(wxID_OK));
        });
        EXPECT_TRUE(window.RunCommand(cmd::kBatchExport));
        ASSERT_TRUE(driver.driven);
    }
    ASSERT_NO_FATAL_FAILURE(WaitForTheProgressWindow(window));
    ASSERT_TRUE(messages->shown.empty()) << messages->shown.front().text;
    windowtests::CaptureScreen(QUARNEL_PROGRESS_SCREENSHOT);
    StartAndWait(window);
    EXPECT_EQ(ModFiles(), (std::vector<std::string>{"00000001_00001.bmp", "00000001_00002.bmp",
                                                    "00000001_00003.bmp", "00000003_00001.bmp"}));
    EXPECT_EQ(window.Cores().View().Archive().nCurPack, 4u) << "the view stays on the last pack exported";
    // The model pack has no frame, so the text last shows the third pack begun.
    wxDialog* progress = window.Cores().Batch().ProgressWindowOf().Window();
    EXPECT_EQ(workbench::FromWx(progress->FindWindow(ctl::kProgressText)->GetLabel()), "导出  3/4");

    // The raw texture of pack 1 edited as an image editor would: every pixel inverted.
    Bytes edited = testsupport::ReadFileBytes(mods / "00000001_00003.bmp");
    ASSERT_EQ(edited.size(), 54u + 4 * 2 * 4);
    for (std::size_t at = 54; at < edited.size(); ++at) edited[at] = static_cast<std::uint8_t>(~edited[at]);
    testsupport::WriteFileBytes(mods / "00000001_00003.bmp", edited);

    {
        ParameterDialogDriver driver([&](workbench::BatchParameterDialog& dialog) {
            EXPECT_EQ(workbench::FromWx(dialog.GetTitle()), "批量导入参数设定");
            TypeInto(EditOf(dialog, ctl::kFolder), modsText);
            ClickOn(*dialog.FindWindow(wxID_OK));
        });
        EXPECT_TRUE(window.RunCommand(cmd::kBatchImport));
        ASSERT_TRUE(driver.driven);
    }
    ASSERT_NO_FATAL_FAILURE(WaitForTheProgressWindow(window));
    StartAndWait(window);
    ASSERT_TRUE(windowtests::WaitUntil([] { return static_cast<bool>(workbench::g_bFileOpen); },
                                       "the data file to be opened again after the import"));
    // The one box the import ends with: every picture taken again, packs 1 and 3 rebuilt.
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, "导入结果：导入 4 个文件，拒绝 0 个，重构 2 个数据包。");

    EXPECT_TRUE(workbench::g_bFileOpen);
    EXPECT_FALSE(workbench::g_bBusy);
    EXPECT_EQ(window.Cores().View().Archive().nCurPack, 1u);
    const engine::PackNode* raw = content::ShownFrameNode(window.Cores().View().Archive().curPack, 3);
    ASSERT_NE(raw, nullptr);
    const std::span<const std::uint8_t> stored = content::NodeBytes(*raw);
    ASSERT_GE(stored.size(), 32u);
    EXPECT_EQ(Bytes(stored.end() - 32, stored.end()), Bytes(edited.begin() + 54, edited.end()));

    const std::vector<Bytes> storedAfter = fixtures::ReadArchiveEntries(game.archive.indexPath, false);
    ASSERT_EQ(storedAfter.size(), storedBefore.size());
    EXPECT_EQ(storedAfter[1], storedBefore[1]) << "the sound pack had no picture";
    EXPECT_EQ(storedAfter[3], storedBefore[3]) << "the model pack had no picture";
}

// The system ends the session while an export runs: the window goes without a veto, and its
// cores join the batch thread while that thread waits on this one for its next report. Deleted
// here at once, as the deferred deletion would find a longer batch half-way; the window must
// release the thread first, or this test never returns.
TEST_F(BatchRoad, TheMainWindowDestroyedDuringABatchEndsTheBatchThread) {
    workbench::CMainFrame& window = OpenSampleArchive();
    workbench::CPROGRESSDlg& progress = window.Cores().Batch().Progress();
    const std::string modsText = platform::Utf8FromPath(mods) + "/";
    ASSERT_TRUE(progress.Open(false, {0, modsText, "1", "9"}, window.Cores().View().Archive().nPackCount));
    // Started without pumping events: the thread's first call to the UI thread waits.
    ASSERT_TRUE(progress.OnOK());
    ASSERT_TRUE(progress.Running());

    frame = nullptr;
    delete &window;
    Settle(100);
    EXPECT_EQ(wxGetApp().MainWindow(), nullptr);
}
