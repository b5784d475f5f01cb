// The batch commands: the parameter dialog, then the progress dialog; the busy flag around an
// import; and the lockout while a batch runs.
#include "workbench/core/batch_commands.h"

#include <gtest/gtest.h>

#include <deque>

#include "content/batch/batch_state.h"
#include "resources/resource_ids.h"
#include "tests/support/recording_message_sink.h"
#include "workbench/core/close_request.h"
#include "workbench/core/command_rules.h"
#include "workbench/core/left_view_commands.h"
#include "workbench/core/left_view_globals.h"
#include "workbench/core/translate.h"
#include "workbench/core/view_commands.h"
#include "workbench/core/workbench_globals.h"

namespace {

using workbench::BatchParameters;

// Answers each dialog from a script: nullopt cancels, parameters confirm with those values.
class ScriptedParameterPrompts final : public workbench::BatchParameterPrompts {
  public:
    // Records g_bBusy at the moment the import dialog opens, so a test can check that the import
    // command raises the flag before prompting; the answer comes from the script shared with the
    // export dialog.
    bool RunImportDialog(BatchParameters& parameters) override {
        importBusy.push_back(workbench::g_bBusy);
        return Answer(parameters);
    }
    // Records g_bBusy as the export dialog opens; the tests expect false here, because export does
    // not raise the flag.
    bool RunExportDialog(BatchParameters& parameters) override {
        exportBusy.push_back(workbench::g_bBusy);
        return Answer(parameters);
    }

    // Each dialog takes one entry from the front, whichever kind it is, so the number left tells a
    // test how many dialogs were opened.
    std::deque<std::optional<BatchParameters>> answers;
    std::vector<bool> importBusy;
    std::vector<bool> exportBusy;

  private:
    // Both an empty script and a nullopt entry count as a cancel, and `parameters` is left
    // untouched. An entry, if there is one, is used up either way, so a later dialog never gets a
    // stale answer.
    bool Answer(BatchParameters& parameters) {
        if (answers.empty()) return false;
        const std::optional<BatchParameters> answer = answers.front();
        answers.pop_front();
        if (!answer) return false;
        parameters = *answer;
        return true;
    }
};

// A headless progress window that only counts ShowCentred calls; the tests use the count to tell
// whether a confirmed dialog went on to the progress step.
class NullWindow final : public workbench::ProgressWindow {
  public:
    void ShowCentred() override { ++shown; }
    void Hide() override {}
    void SetText(const std::string&) override {}
    void EnableStart(bool) override {}
    void EnableAbort(bool) override {}
    void SetBarRange(std::uint32_t) override {}
    void SetBarPosition(std::uint32_t) override {}
    int shown = 0;
};

class BatchCommands : public ::testing::Test {
  protected:
    // The workbench flags and the translation are process-wide, so they are reset on entry and
    // again on exit to keep one test's g_bBusy or g_bBatchRunning out of the next.
    BatchCommands() { Reset(); }
    ~BatchCommands() override { Reset(); }
    static void Reset() {
        workbench::ResetWorkbenchGlobals();
        workbench::ResetTranslationForTests();
    }

    ScriptedParameterPrompts prompts;
    NullWindow window;
    // The progress dialog is given a callback that always returns true.
    workbench::CPROGRESSDlg progress{window, [] { return true; }};
    content::OpenArchive archive;
    // Declared after the prompts, the progress dialog and the archive because it is built from
    // references to them, and members are constructed in declaration order.
    workbench::BatchCommands commands{prompts, progress, archive};
};

// With an empty script, the first call shows the dialog with busy raised and drops busy on the
// cancel, and no progress window appears. A confirmed import then keeps busy raised, shows the
// window once and prepares a request for kind 1.
TEST_F(BatchCommands, ImportDialogRaisesBusyAndACancelLowersItAgain) {
    commands.OnBatchImport();
    EXPECT_EQ(prompts.importBusy, std::vector<bool>{true});
    EXPECT_FALSE(workbench::g_bBusy);
    EXPECT_EQ(window.shown, 0);

    // The confirmed answer's range texts are empty, yet the last pack becomes 7: an import always
    // spans every pack of the file.
    archive.nPackCount = 7;
    prompts.answers.push_back(BatchParameters{1, "/in", "", ""});
    commands.OnBatchImport();
    EXPECT_TRUE(workbench::g_bBusy) << "stays raised until the import has run";
    EXPECT_EQ(window.shown, 1);
    EXPECT_TRUE(progress.Request().bBatchImport);
    EXPECT_EQ(progress.Request().nBatchKind, 1u);
    EXPECT_EQ(progress.Request().nRangeLast, 7u);
}

TEST_F(BatchCommands, ExportLeavesBusyAloneAndPreparesTheRangeItWasGiven) {
    archive.nPackCount = 10;
    // 20 to 30 against a file of 10 packs: both ends are clamped to 10, as PrepareBatchRange does
    // for an export.
    prompts.answers.push_back(BatchParameters{3, "/out", "20", "30"});
    commands.OnBatchExport();
    EXPECT_EQ(prompts.exportBusy, std::vector<bool>{false});
    EXPECT_FALSE(workbench::g_bBusy);
    EXPECT_FALSE(progress.Request().bBatchImport);
    EXPECT_EQ(progress.Request().nBatchKind, 3u);
    EXPECT_EQ(progress.Request().strBatchFolder, "/out");
    EXPECT_EQ(progress.Request().nRangeFirst, 10u);
    EXPECT_EQ(progress.Request().nRangeLast, 10u);

    commands.OnBatchExport();  // cancelled: the prepared dialog is left as it was
    EXPECT_EQ(window.shown, 1);
    EXPECT_EQ(progress.Request().nBatchKind, 3u);
}

TEST_F(BatchCommands, WhileABatchRunsNoCommandOfAPaneNorAFileSwitchNorTheCloseIsAllowed) {
    using namespace workbench;
    g_bFileOpen = g_bFrameCmds = g_bCanSave = g_bCanRevert = g_bPackLoaded = g_bGamePathSet = true;
    prompts.answers.push_back(BatchParameters{0, "/out", "1", "1"});
    commands.OnBatchExport();
    // OnOK starts the run; the lockout checks below need g_bBatchRunning raised, not just the
    // prepared request.
    ASSERT_TRUE(progress.OnOK());
    ASSERT_TRUE(g_bBatchRunning);

    for (const PreviewCommand& entry : PreviewCommands())
        EXPECT_FALSE(CommandEnabled(entry.command, Pane::Preview)) << entry.command;
    for (const TreeCommand& entry : TreeCommands())
        EXPECT_FALSE(CommandEnabled(entry.command, Pane::Tree)) << entry.command;
    for (const MenuItemState& state : ContextMenuStates()) EXPECT_FALSE(state.enabled) << state.command;
    // The main window's own commands stay enabled during the run, unlike every pane command and
    // context item above.
    for (const MainWindowCommand& entry : MainWindowCommands())
        EXPECT_TRUE(CommandEnabled(entry.command, Pane::Preview)) << entry.command;
    GlobalLeftViewState state;
    EXPECT_TRUE(state.IsBusy());
    // The sink is created just before the close attempt, so it holds only the refusal that
    // MainWindowMayClose shows.
    testsupport::RecordingMessageSink sink;
    EXPECT_FALSE(MainWindowMayClose());
    EXPECT_EQ(sink.shown.size(), 1u);

    // A confirming answer is queued as a tripwire: if either command opened a dialog, it would use
    // this entry up.
    prompts.answers.push_back(BatchParameters{1, "/other", "1", "1"});
    commands.OnBatchExport();
    commands.OnBatchImport();
    EXPECT_EQ(prompts.answers.size(), 1u) << "no dialog is shown while a batch runs";
    EXPECT_FALSE(g_bBusy);

    // Finishing the run lifts the lockout: both batch commands are enabled again in either pane,
    // and the window may close.
    progress.OnMsgBatchFinished();
    EXPECT_TRUE(CommandEnabled(resources::command::kBatchExport, Pane::Preview));
    EXPECT_TRUE(CommandEnabled(resources::command::kBatchImport, Pane::Tree));
    EXPECT_TRUE(MainWindowMayClose());
}

}  // namespace
