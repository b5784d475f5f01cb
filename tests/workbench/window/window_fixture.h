#pragma once
// A program folder of its own with the built plugins, the workbench started in it, and its
// main window closed again at the end.
#include <gtest/gtest.h>
#include <wx/weakref.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"
#include "workbench/ui/main_window.h"

namespace windowtests {

// How long a window test waits for a state before it fails. Far past what any step takes on a
// loaded machine: only a state that never comes reaches it.
inline constexpr std::chrono::seconds kStateDeadline{90};

// Lets the toolkit run (events, idle handlers, timers) until `reached` holds. Past `deadline` it
// fails, naming the `awaited` state and, when given, what `holding` says there is instead.
::testing::AssertionResult WaitUntil(const std::function<bool()>& reached, const std::string& awaited,
                                     const std::function<std::string()>& holding = {},
                                     std::chrono::milliseconds deadline = kStateDeadline);

class StartedWorkbench : public ::testing::Test {
  public:
    // Lets the window process its events and repaint for at least `milliseconds`; for the
    // toolkit's own pace only: a test that needs a state waits for it with WaitUntil.
    static void Settle(int milliseconds = 50);

  protected:
    StartedWorkbench();
    ~StartedWorkbench() override;

    void SelectLanguage(const std::string& value);
    // English at the next start, with the English module and text table in Plugins.
    void ChooseEnglish();
    void CopyPlugin(const char* name);
    // Runs the start-up; the frame is the application's main window.
    workbench::CMainFrame& Start();
    // Stores `gameFolder` as the game folder, runs the start-up, raises the window and opens it.
    workbench::CMainFrame& StartInGameFolder(const std::filesystem::path& gameFolder);
    // Selects the tree item labelled `label`, which must be there.
    void SelectInTree(workbench::CMainFrame& window, const std::string& label);

    testsupport::ScratchProgramFolder folder;
    // Null once the main window is deleted, however that came about.
    wxWeakRef<workbench::CMainFrame> frame;
    std::unique_ptr<testsupport::RecordingMessageSink> messages;
};

// The whole screen, taken by ImageMagick's import into `file` while a real event loop runs, so
// that the toolkit has put its latest painting on the screen.
void CaptureScreen(const std::string& file);

}  // namespace windowtests
