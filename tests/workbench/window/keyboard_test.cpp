// Real key presses through the X server: the accelerator keys reach the command router while
// the tree or the preview has the keyboard focus, and neither pane takes them for itself.
#include <wx/uiaction.h>

#include "resources/resource_ids.h"
#include "window_fixture.h"
#include "workbench/core/workbench_globals.h"
#include "workbench/ui/file_tree_pane.h"
#include "workbench/ui/preview_canvas.h"

using windowtests::StartedWorkbench;
using windowtests::WaitUntil;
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

    // Keys come through the X server: each pair is awaited by what it runs.
    const auto ranAtLeast = [&ran](std::size_t count) { return [&ran, count] { return ran.size() >= count; }; };
    wxUIActionSimulator keyboard;
    window.TreePane()->SetFocus();
    if (!WaitUntil([&] { return window.TreePane()->HasFocus(); }, "the tree to have the keyboard focus"))
        GTEST_SKIP() << "the X server gives this window no keyboard focus";
    keyboard.Char('x', wxMOD_CONTROL);
    keyboard.Char(WXK_HOME, wxMOD_CONTROL);
    ASSERT_TRUE(WaitUntil(ranAtLeast(2), "the keys pressed in the tree to run their commands"));
    window.Preview()->SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return window.Preview()->HasFocus(); }, "the preview to have the keyboard focus"));
    keyboard.Char(WXK_END, wxMOD_CONTROL);
    keyboard.Char('c', wxMOD_CONTROL);
    ASSERT_TRUE(WaitUntil(ranAtLeast(4), "the keys pressed in the preview to run their commands"));
    Settle(100);  // and nothing more comes
    EXPECT_EQ(ran,
              (std::vector<std::uint32_t>{cmd::kNextPack, cmd::kFirstPack, cmd::kLastPack, cmd::kPrevFrame}));
}
