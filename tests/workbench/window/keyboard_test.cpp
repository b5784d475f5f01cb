// Real key presses through the X server: the accelerator keys reach the command router while
// the tree or the preview has the keyboard focus, and neither pane takes them for itself.
#include <wx/uiaction.h>

#include "resources/resource_ids.h"
#include "window_fixture.h"
#include "workbench/core/workbench_globals.h"
#include "workbench/ui/file_tree_pane.h"
#include "workbench/ui/preview_canvas.h"

using windowtests::StartedWorkbench;
namespace cmd = resources::command;

TEST_F(StartedWorkbench, AcceleratorKeysReachTheRouterFromEitherPane) {
    workbench::CMainFrame& window = Start();
    window.Raise();
    Settle(300);
    std::vector<std::uint32_t> ran;
    for (std::uint32_t command : {cmd::kNextPack, cmd::kFirstPack, cmd::kLastPack, cmd::kPrevFrame})
        window.Router().SetHandler(command, [&ran, command] { ran.push_back(command); });
    workbench::g_bFileOpen = true;
    workbench::g_bFrameCmds = true;

    wxUIActionSimulator keyboard;
    window.TreePane()->SetFocus();
    Settle(100);
    if (!window.TreePane()->HasFocus()) GTEST_SKIP() << "the X server gives this window no keyboard focus";
    keyboard.Char('x', wxMOD_CONTROL);
    keyboard.Char(WXK_HOME, wxMOD_CONTROL);
    Settle(200);
    window.Preview()->SetFocus();
    Settle(100);
    keyboard.Char(WXK_END, wxMOD_CONTROL);
    keyboard.Char('c', wxMOD_CONTROL);
    Settle(200);
    EXPECT_EQ(ran,
              (std::vector<std::uint32_t>{cmd::kNextPack, cmd::kFirstPack, cmd::kLastPack, cmd::kPrevFrame}));
}
