/*
 * Sets up and tears down the real workbench for the window tests and gives them helpers for
 * waiting on the toolkit. StartedWorkbench resets the workbench globals, the translation and the
 * resource selection both when it is built and after teardown. Start runs the app's OnInit, keeps
 * the main window and swaps message boxes for a recording sink. Settle pumps events for a fixed
 * time, and WaitUntil pumps them until a condition holds or a deadline passes. StartInGameFolder
 * writes the game path into Quarnel.ini before Start, so the open command finds it. CaptureScreen
 * runs an external program on the root window while a local event loop keeps events flowing.
 */
#include "window_fixture.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/time.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <stdexcept>

#include "content/translate.h"
#include "platform/ini_file.h"
#include "platform/path_text.h"
#include "resources/resource_ids.h"
#include "tests/support/child_process.h"
#include "workbench/core/resource_selection.h"
#include "workbench/core/translate.h"
#include "workbench/core/workbench_globals.h"
#include "workbench/ui/file_tree_pane.h"
#include "workbench/ui/pane_cores.h"
#include "workbench/ui/quarnel_app.h"

namespace windowtests {
namespace {

// The three resets clear process-wide state, so that no test sees settings left behind by the one
// before it.
void ResetWorkbench() {
    workbench::ResetWorkbenchGlobals();
    workbench::ResetTranslationForTests();
    workbench::ResetResourceSelectionForTests();
}

}  // namespace

StartedWorkbench::StartedWorkbench() { ResetWorkbench(); }

::testing::AssertionResult WaitUntil(const std::function<bool()>& reached, const std::string& awaited,
                                     const std::function<std::string()>& holding,
                                     std::chrono::milliseconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (!reached()) {
        // The deadline is checked only after the condition fails, so a condition that already
        // holds succeeds even with a zero deadline.
        if (std::chrono::steady_clock::now() > until) {
            ::testing::AssertionResult failure = ::testing::AssertionFailure();
            // The deadline is printed in whole seconds; a deadline under one second shows as 0 s.
            failure << "waited " << std::chrono::duration_cast<std::chrono::seconds>(deadline).count()
                    << " s in vain for " << awaited;
            if (holding) failure << " (" << holding() << ")";
            return failure;
        }
        // Each round handles pending events, runs idle handlers and sleeps 10 ms, so the condition
        // is checked again about every 10 ms.
        wxYield();
        wxTheApp->ProcessIdle();
        wxMilliSleep(10);
    }
    return ::testing::AssertionSuccess();
}

StartedWorkbench::~StartedWorkbench() {
    // The recording sink is dropped first, before the window goes away.
    messages.reset();
    if (frame) {
        // Destroy only schedules deletion; the wait pumps events until `frame` reads null, which
        // the code expects once the window has been deleted.
        frame->Destroy();
        EXPECT_TRUE(WaitUntil([this] { return !frame; }, "the main window to be deleted"));
    }
    // OnExit is called directly after the window is gone, and only then are the translator and the
    // globals reset.
    wxGetApp().OnExit();
    content::SetTranslator({});
    ResetWorkbench();
}

void StartedWorkbench::SelectLanguage(const std::string& value) {
    const std::string text = "[LANGUAGE]\nSelect=" + value + "\n";
    // Writes the whole ini file, replacing anything in it with a single LANGUAGE section.
    testsupport::WriteFileBytes(folder / "Quarnel.ini", std::vector<std::uint8_t>(text.begin(), text.end()));
}

void StartedWorkbench::ChooseEnglish() {
    CopyPlugin("LANGDLL_ENU.so");
    CopyPlugin("langeng.json");
    SelectLanguage("2");
}

void StartedWorkbench::CopyPlugin(const char* name) {
    std::filesystem::create_directories(folder / "Plugins");
    // With the default copy options, copy_file reports an error if the target already exists, so
    // each plugin can be copied only once per fixture folder.
    std::filesystem::copy_file(std::filesystem::path(QUARNEL_PLUGINS_DIR) / name, folder / "Plugins" / name);
}

workbench::CMainFrame& StartedWorkbench::Start() {
    // EXPECT rather than ASSERT, so that a false return is reported while the missing-window check
    // below decides whether the test goes on.
    EXPECT_TRUE(wxGetApp().OnInit());
    frame = wxGetApp().MainWindow();
    // The test cannot go on without the window; the exception ends it as a failure.
    if (!frame) throw std::runtime_error("the workbench started without a main window");
    // Boxes are recorded from here on instead of being shown.
    messages = std::make_unique<testsupport::RecordingMessageSink>();
    Settle();
    return *frame;
}

workbench::CMainFrame& StartedWorkbench::StartInGameFolder(const std::filesystem::path& gameFolder) {
    // Written before Start so that the program reads the stored game folder when it starts.
    platform::WriteProfileString(folder / "Quarnel.ini", "GamePath", "PATH_Zerv",
                                 platform::Utf8FromPath(gameFolder));
    workbench::CMainFrame& window = Start();
    window.Raise();
    EXPECT_TRUE(window.RunCommand(resources::command::kOpenGameFolder));
    Settle(100);
    return window;
}

void StartedWorkbench::SelectInTree(workbench::CMainFrame& window, const std::string& label) {
    const workbench::FileTree& tree = window.Cores().Tree().Tree();
    for (std::size_t i = 0; i < tree.items.size(); ++i) {
        // Labels must match exactly; the first matching row is selected, and a label with no match
        // only adds a failure.
        if (tree.items[i].label == label) {
            window.TreePane()->SelectItem(window.TreePane()->ItemFor(i));
            Settle(200);
            return;
        }
    }
    ADD_FAILURE() << label << " is not in the tree";
}

void StartedWorkbench::Settle(int milliseconds) {
    // The toolkit repaints on its frame clock, so give it real time as well as events.
    const wxLongLong until = wxGetLocalTimeMillis() + milliseconds;
    do {
        wxYield();
        wxTheApp->ProcessIdle();
        wxMilliSleep(10);
    } while (wxGetLocalTimeMillis() < until);
}

void CaptureScreen(const std::string& file) {
    // Runs the program named by QUARNEL_IMPORT_PROGRAM to capture the root window into `file`.
    testsupport::ChildProcess import(QUARNEL_IMPORT_PROGRAM, {"-window", "root", file});
    // A local event loop with a 50 ms timer checks whether the child has exited, so toolkit events
    // keep running while the capture is taken; the loop ends on exit or at kStateDeadline.
    wxGUIEventLoop loop;
    wxTimer poll;
    const auto until = std::chrono::steady_clock::now() + kStateDeadline;
    bool taken = false;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        taken = import.Reap();
        if (taken || std::chrono::steady_clock::now() > until) loop.Exit();
    });
    poll.Start(50);
    loop.Run();
    EXPECT_TRUE(taken) << "waited " << kStateDeadline.count() << " s in vain for import to take " << file;
}

}  // namespace windowtests
