// The progress dialog's states: prepared for a batch, started, aborted, finished; the batch
// thread's progress shown through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/batch/batch_state.h"
#include "workbench/core/progress_dialog_core.h"
#include "workbench/core/translate.h"
#include "workbench/core/workbench_globals.h"

namespace {

using workbench::BatchParameters;

// The window as a record of what it shows.
class RecordingWindow final : public workbench::ProgressWindow {
  public:
    // Counts each show as well as marking the window visible.
    void ShowCentred() override {
        visible = true;
        ++shown;
    }
    void Hide() override { visible = false; }
    void SetText(const std::string& value) override { text = value; }
    void EnableStart(bool enabled) override { startEnabled = enabled; }
    void EnableAbort(bool enabled) override { abortEnabled = enabled; }
    void SetBarRange(std::uint32_t upper) override { barRange = upper; }
    void SetBarPosition(std::uint32_t position) override { barPosition = position; }

    // The starting values are ones the dialog must overwrite: the text "stale", abort enabled and
    // bar position 99 show whether Open sets each of them.
    bool visible = false;
    int shown = 0;
    std::string text = "stale";
    bool startEnabled = false;
    bool abortEnabled = true;
    std::uint32_t barRange = 0;
    std::uint32_t barPosition = 99;
};

class ProgressDialog : public ::testing::Test {
  protected:
    // The workbench globals, the translation state and the batch-running flag are process-wide, so
    // they are reset both before and after each test.
    ProgressDialog() { Reset(); }
    ~ProgressDialog() override { Reset(); }
    static void Reset() {
        workbench::ResetWorkbenchGlobals();
        workbench::ResetTranslationForTests();
        workbench::g_bBatchRunning = false;
    }

    RecordingWindow window;
    int starts = 0;
    bool starterAccepts = true;
    // The starter counts its calls and returns starterAccepts, so a test can make a start be
    // refused.
    workbench::CPROGRESSDlg dialog{window, [this] {
                                       ++starts;
                                       return starterAccepts;
                                   }};
};

TEST_F(ProgressDialog, PrepareShowsAReadyDialogForTheClampedRange) {
    // A leftover abort request must be cleared by Open.
    dialog.Counters().bAbort = true;
    // For an export the typed range is parsed and clamped to the pack count: "5" to "30" over 10
    // packs becomes 5 to 10.
    ASSERT_TRUE(dialog.Open(false, {1, "/out", "5", "30"}, 10));
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window.text, "");
    EXPECT_TRUE(window.startEnabled);
    EXPECT_FALSE(window.abortEnabled);
    EXPECT_EQ(window.barRange, 10u);
    EXPECT_EQ(window.barPosition, 0u);
    EXPECT_FALSE(dialog.Counters().bAbort);
    EXPECT_FALSE(dialog.Request().bBatchImport);
    EXPECT_EQ(dialog.Request().nBatchKind, 1u);
    EXPECT_EQ(dialog.Request().strBatchFolder, "/out");
    EXPECT_EQ(dialog.Request().nRangeFirst, 5u);
    EXPECT_EQ(dialog.Request().nRangeLast, 10u);

    // For an import the typed range is ignored and the whole count, 1 to 12, is used; preparing
    // starts nothing.
    ASSERT_TRUE(dialog.Open(true, {0, "/in", "5", "30"}, 12));
    EXPECT_TRUE(dialog.Request().bBatchImport);
    EXPECT_EQ(dialog.Request().nRangeFirst, 1u);
    EXPECT_EQ(dialog.Request().nRangeLast, 12u);
    EXPECT_EQ(starts, 0);
}

TEST_F(ProgressDialog, StartRunsOneBatchAndRefusesASecondUntilItIsFinished) {
    dialog.Open(false, {0, "/out", "1", "3"}, 3);
    // OnOK calls the starter once and marks the batch as running both in the dialog and in
    // g_bBatchRunning.
    ASSERT_TRUE(dialog.OnOK());
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(dialog.Running());
    EXPECT_TRUE(workbench::g_bBatchRunning);
    EXPECT_FALSE(window.startEnabled);
    EXPECT_TRUE(window.abortEnabled);

    // While the batch runs, a second OnOK and a new Open are both refused, and the request keeps
    // its folder.
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_FALSE(dialog.Open(false, {0, "/other", "1", "1"}, 3));
    EXPECT_EQ(dialog.Request().strBatchFolder, "/out");
    EXPECT_EQ(starts, 1);

    dialog.OnMsgBatchFinished();
    EXPECT_FALSE(window.visible);
    EXPECT_FALSE(workbench::g_bBatchRunning);
    EXPECT_FALSE(dialog.OnOK()) << "a finished dialog starts nothing until it is prepared again";

    // Only a new Open makes the dialog ready again, and the next OnOK is the second start.
    ASSERT_TRUE(dialog.Open(false, {0, "/out", "1", "1"}, 3));
    EXPECT_TRUE(window.visible);
    EXPECT_TRUE(dialog.OnOK());
    EXPECT_EQ(starts, 2);
}

TEST_F(ProgressDialog, ARefusedStartLeavesTheDialogReady) {
    dialog.Open(false, {0, "/out", "1", "3"}, 3);
    // A starter that refuses leaves the dialog ready and not running, with Start still enabled, so
    // the next accepted OnOK runs.
    starterAccepts = false;
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_FALSE(workbench::g_bBatchRunning);
    EXPECT_TRUE(window.startEnabled);
    starterAccepts = true;
    EXPECT_TRUE(dialog.OnOK());
}

// A running import has abort disabled and its cancel button sets no abort flag; its progress text
// is the status string as it was set.
TEST_F(ProgressDialog, AbortStopsExportsOnlyAndTheTextFollowsTheKindOfBatch) {
    dialog.Open(true, {0, "/in", "", ""}, 4);
    dialog.OnOK();
    EXPECT_FALSE(window.abortEnabled);
    dialog.OnBnClickedCancel();
    EXPECT_FALSE(dialog.Counters().bAbort);
    dialog.Counters().strProgressStatus.Set("正在处理......");
    dialog.Counters().nProgressDone = 2;
    dialog.Counters().nProgressTotal = 4;
    dialog.OnMsgProgress();
    EXPECT_EQ(window.text, "正在处理......");
    dialog.OnMsgBatchFinished();

    // For an export, cancel sets bAbort only after the start, and the text is built from the done
    // and total counts, here 3/10.
    dialog.Open(false, {0, "/out", "1", "4"}, 4);
    dialog.OnBnClickedCancel();
    EXPECT_FALSE(dialog.Counters().bAbort) << "nothing runs yet";
    dialog.OnOK();
    dialog.OnBnClickedCancel();
    EXPECT_TRUE(dialog.Counters().bAbort);
    dialog.Counters().nProgressDone = 3;
    dialog.Counters().nProgressTotal = 10;
    dialog.OnMsgProgress();
    EXPECT_EQ(window.text, "导出  3/10");
}

// Preparing an import keeps the busy flag raised by the import dialog; preparing an export over
// it, before the import has started, lowers the flag.
TEST_F(ProgressDialog, AnExportPreparedOverAnUnstartedImportLowersItsBusyFlag) {
    workbench::g_bBusy = true;  // raised by the import dialog
    dialog.Open(true, {0, "/in", "", ""}, 4);
    EXPECT_TRUE(workbench::g_bBusy);
    dialog.Open(false, {0, "/out", "1", "1"}, 4);
    EXPECT_FALSE(workbench::g_bBusy);
}

TEST_F(ProgressDialog, TheBatchThreadsCallsReachTheDialogThroughTheUiCall) {
    int uiCalls = 0;
    // The UI call counts each call and runs it at once, so the four progress calls below give
    // four.
    workbench::DialogBatchProgress progress(dialog, [&uiCalls](const std::function<void()>& call) {
        ++uiCalls;
        call();
    });
    dialog.Open(true, {0, "/in", "", ""}, 4);
    dialog.OnOK();
    progress.ShowStatus("初始化导入......");
    EXPECT_EQ(window.text, "初始化导入......");
    progress.SetRange(70000);
    EXPECT_EQ(window.barRange, 70000u);
    progress.SetPosition(5);
    EXPECT_EQ(window.barPosition, 5u);
    progress.Finished();
    EXPECT_FALSE(window.visible);
    EXPECT_FALSE(dialog.Running());
    EXPECT_EQ(uiCalls, 4);
}

// A prepared batch backs out by the abort button (an import only: an export holds nothing),
// by closing the window and by Escape: nothing starts, the window hides, the import's busy
// flag goes down, and the dialog starts nothing until it is prepared again.
TEST_F(ProgressDialog, AReadyDialogDropsItsBatchWhenAbortedClosedOrEscaped) {
    // press points to the dialog member that handles the abort button, the window's close or
    // Escape.
    struct Case {
        const char* way;
        bool import;
        void (workbench::CPROGRESSDlg::*press)();
    };
    const Case cases[] = {
        {"abort, import", true, &workbench::CPROGRESSDlg::OnBnClickedCancel},
        {"close, import", true, &workbench::CPROGRESSDlg::OnClose},
        {"close, export", false, &workbench::CPROGRESSDlg::OnClose},
        {"escape, import", true, &workbench::CPROGRESSDlg::OnEscape},
        {"escape, export", false, &workbench::CPROGRESSDlg::OnEscape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        workbench::g_bBusy = c.import;  // the import dialog raised it
        ASSERT_TRUE(dialog.Open(c.import, {0, "/in", "1", "1"}, 4));
        // Abort is enabled on a ready dialog only for an import.
        EXPECT_EQ(window.abortEnabled, c.import);
        (dialog.*c.press)();
        // Every way leaves the window hidden, the dialog not ready, busy down, no abort requested
        // and nothing started.
        EXPECT_FALSE(window.visible);
        EXPECT_FALSE(dialog.Ready());
        EXPECT_FALSE(workbench::g_bBusy);
        EXPECT_FALSE(dialog.Counters().bAbort);
        EXPECT_FALSE(dialog.OnOK());
        EXPECT_EQ(starts, 0);
    }
}

// Once an import runs, Escape, close and the abort button all do nothing: it stays running and
// visible, and the busy flag is left for its worker.
TEST_F(ProgressDialog, ARunningBatchTakesEscapeAsItsAbortButtonAndIgnoresAClose) {
    workbench::g_bBusy = true;
    dialog.Open(true, {0, "/in", "", ""}, 4);
    ASSERT_TRUE(dialog.OnOK());
    EXPECT_FALSE(window.abortEnabled) << "a running import cannot be stopped";
    dialog.OnEscape();
    dialog.OnClose();
    dialog.OnBnClickedCancel();
    EXPECT_TRUE(dialog.Running());
    EXPECT_TRUE(window.visible);
    EXPECT_TRUE(workbench::g_bBusy) << "the import's worker lowers it when it ends";
    EXPECT_FALSE(dialog.Counters().bAbort);
    dialog.OnMsgBatchFinished();

    // For a running export a close is ignored, but Escape sets bAbort as the abort button would,
    // and the window stays shown until the finish message.
    dialog.Open(false, {0, "/out", "1", "4"}, 4);
    ASSERT_TRUE(dialog.OnOK());
    dialog.OnClose();
    EXPECT_TRUE(dialog.Running());
    EXPECT_FALSE(dialog.Counters().bAbort);
    dialog.OnEscape();
    EXPECT_TRUE(dialog.Counters().bAbort);
    EXPECT_TRUE(window.visible) << "the export hides the window when it has stopped";
    EXPECT_EQ(starts, 2);
}

}  // namespace
