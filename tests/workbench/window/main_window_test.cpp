/*
 * Drives a started main window through the StartedWorkbench fixture and checks what it builds and
 * how it gates commands. The checks cover menu and toolbar labels, the status bar panes, the
 * splitter holding the tree and the preview, a screenshot of the splash, the enable rules for
 * menu, toolbar and accelerator commands, the language switch, and refusing to close while busy.
 * The helpers read labels off the menu bar and toolbar and find menu items through ToolkitIdFor.
 * They send synthetic Ctrl key and menu events straight to event handlers, so no real keyboard
 * focus is needed. Tests set workbench globals such as g_bFileOpen and g_bBusy before acting, and
 * handlers put on the Router count how often a command gets through. The fixture's messages record
 * lists the message boxes asked for.
 */
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <vector>

#include "resources/resource_ids.h"
#include "window_fixture.h"
#include "workbench/core/main_window_texts.h"
#include "workbench/core/workbench_globals.h"
#include "workbench/ui/file_tree_pane.h"
#include "workbench/ui/preview_canvas.h"
#include "workbench/ui/toolkit_ids.h"
#include "workbench/ui/wx_text.h"

using windowtests::StartedWorkbench;
using workbench::FromWx;
using workbench::ToolkitIdFor;
namespace cmd = resources::command;

namespace {

std::vector<std::string> MenuLabels(const wxFrame& frame) {
    std::vector<std::string> labels;
    // Labels keep their mnemonic ampersands, and the tests compare them that way.
    for (std::size_t i = 0; i < frame.GetMenuBar()->GetMenuCount(); ++i)
        labels.push_back(FromWx(frame.GetMenuBar()->GetMenuLabel(i)));
    return labels;
}

std::vector<std::string> ToolLabels(wxFrame& frame) {
    std::vector<std::string> labels;
    wxToolBar* toolbar = frame.GetToolBar();
    for (std::size_t i = 0; i < toolbar->GetToolsCount(); ++i)
        labels.push_back(FromWx(toolbar->GetToolByPos(static_cast<int>(i))->GetLabel()));
    return labels;
}

bool MenuItemEnabled(wxFrame& frame, std::uint32_t command) {
    // A command with no menu item counts as disabled rather than failing the lookup.
    wxMenuItem* item = frame.GetMenuBar()->FindItem(ToolkitIdFor(command));
    return item != nullptr && item->IsEnabled();
}

void PressCtrl(wxWindow& window, int key) {
    // The event is processed directly on the pane's handler, so it acts as a Ctrl press in that
    // pane whether or not the pane has the keyboard focus.
    wxKeyEvent press(wxEVT_CHAR_HOOK);
    press.m_keyCode = key;
    press.m_controlDown = true;
    press.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(press);
}

// The frame's part of the screen, as the user sees it.
wxBitmap TakeScreenshot(wxFrame& frame) {
    const wxRect area = frame.GetScreenRect();
    wxBitmap picture(area.GetWidth(), area.GetHeight(), 24);
    wxMemoryDC into(picture);
    wxScreenDC screen;
    // Copies the screen from the frame's top-left corner into a bitmap of the frame's size.
    into.Blit(0, 0, area.GetWidth(), area.GetHeight(), &screen, area.GetX(), area.GetY());
    // The bitmap is deselected so it can be converted and saved outside the memory DC.
    into.SelectObject(wxNullBitmap);
    return picture;
}

}  // namespace

TEST_F(StartedWorkbench, StartsInChineseWithMenusToolbarStatusBarAndSplitPanes) {
    workbench::CMainFrame& window = Start();
    EXPECT_TRUE(window.IsShown());
    EXPECT_EQ(FromWx(window.GetTitle()), workbench::kMainWindowTitle);
    EXPECT_EQ(MenuLabels(window), (std::vector<std::string>{"文件(&F)", "浏览(&V)", "批量(&B)",
                                                            "*语言(Language)(&L)", "帮助(&H)"}));
    EXPECT_EQ(ToolLabels(window), (std::vector<std::string>{"打开目录", "上一数据", "下一数据", "第一数据块",
                                                            "最末数据块", "上一帧", "下一帧", "导出", "导入",
                                                            "保存修改", "清空修改", "KELMO主页", "MOD站"}));
    wxStatusBar* status = window.GetStatusBar();
    ASSERT_EQ(status->GetFieldsCount(), 3);
    // The picture-size pane holds its widest text uncut, and is never narrower than before.
    EXPECT_GE(status->GetStatusWidth(1), 128);
    // Each text must fit with room to spare: the pane must be strictly wider than the text's
    // extent in the status bar's font.
    for (const char* shown : {"图片大小:  256 X 256", "图片大小:  2048 X 2048", "图片大小:  32768 X 32768",
                              "这是一个声音文件！", "图像显示失败！"})
        EXPECT_GT(status->GetStatusWidth(1), status->GetTextExtent(wxString::FromUTF8(shown)).GetWidth())
            << shown;
    EXPECT_EQ(FromWx(status->GetStatusText(0)), "就绪");
    EXPECT_EQ(FromWx(status->GetStatusText(1)), "");  // no frame shown yet

    wxSplitterWindow* splitter = window.Splitter();
    ASSERT_TRUE(splitter->IsSplit());
    EXPECT_EQ(splitter->GetSplitMode(), wxSPLIT_VERTICAL);
    // The tree is 200 pixels wide, and the screenshot test relies on this by sampling 20 pixels
    // inside the preview.
    EXPECT_EQ(splitter->GetSashPosition(), 200);
    EXPECT_EQ(splitter->GetWindow1(), window.TreePane());
    EXPECT_EQ(splitter->GetWindow2(), window.Preview());
    EXPECT_EQ(window.TreePane()->GetCount(), 0u);
    // The preview's scroll area is at least 800 x 600 before anything is opened.
    EXPECT_GE(window.Preview()->GetVirtualSize().GetWidth(), 800);
    EXPECT_GE(window.Preview()->GetVirtualSize().GetHeight(), 600);
    EXPECT_TRUE(messages->shown.empty());
}

TEST_F(StartedWorkbench, TheScreenshotShowsToolbarMenuAndSplash) {
    workbench::CMainFrame& window = Start();
    window.Raise();
    EXPECT_FALSE(window.GetToolBar()->GetToolEnabled(ToolkitIdFor(cmd::kNextPack)));
    // The splash's dark blue top stands right of the 200-pixel tree, below menu and toolbar,
    // once the toolkit has painted it, in its own time.
    wxBitmap picture;
    wxImage image;
    wxPoint inSplash;
    // The screen is captured again on each WaitUntil poll. For example, a preview at screen (210,
    // 90) in a frame at (0, 0) gives the sampled pixel (230, 110).
    const auto splashShown = [&] {
        picture = TakeScreenshot(window);
        image = picture.ConvertToImage();
        inSplash = window.Preview()->GetScreenPosition() - window.GetScreenPosition() + wxPoint(20, 20);
        return image.GetRed(inSplash.x, inSplash.y) < 60 && image.GetGreen(inSplash.x, inSplash.y) < 80 &&
               image.GetBlue(inSplash.x, inSplash.y) > 40;
    };
    EXPECT_TRUE(windowtests::WaitUntil(splashShown, "the splash to be painted on the screen"));
    // The last capture is saved whether or not the wait succeeded. The pixel is then checked again
    // so that a failure reports the actual channel values.
    ASSERT_TRUE(picture.SaveFile(QUARNEL_SCREENSHOT, wxBITMAP_TYPE_PNG));
    EXPECT_LT(image.GetRed(inSplash.x, inSplash.y), 60);
    EXPECT_LT(image.GetGreen(inSplash.x, inSplash.y), 80);
    EXPECT_GT(image.GetBlue(inSplash.x, inSplash.y), 40);
}

TEST_F(StartedWorkbench, ChangeGamePathWaitsForTheFirstSuccessfulOpen) {
    workbench::CMainFrame& window = Start();
    // Menu and toolbar states are read only after RefreshCommandStates, which is called again
    // after each change below.
    window.RefreshCommandStates();
    EXPECT_FALSE(MenuItemEnabled(window, cmd::kChangeGamePath));
    EXPECT_TRUE(MenuItemEnabled(window, cmd::kOpenGameFolder));
    EXPECT_FALSE(window.GetToolBar()->GetToolEnabled(ToolkitIdFor(cmd::kNextPack)));
    EXPECT_FALSE(window.GetToolBar()->GetToolEnabled(ToolkitIdFor(cmd::kPrevFrame)));
    EXPECT_TRUE(window.GetToolBar()->GetToolEnabled(ToolkitIdFor(cmd::kCommunityHome)));
    // Stands for the first successful open. Only after it and a refresh is Change game path
    // enabled.
    window.OnMsgGamePathSet();
    window.RefreshCommandStates();
    EXPECT_TRUE(MenuItemEnabled(window, cmd::kChangeGamePath));
}

TEST_F(StartedWorkbench, ThePictureSizePaneFollowsTheStatusTextWhenIdle) {
    workbench::CMainFrame& window = Start();
    workbench::g_strStatusText = "图片大小:  256 X 128";
    // Settle lets idle processing run, and that is when g_strStatusText reaches pane 1.
    Settle();
    EXPECT_EQ(FromWx(window.GetStatusBar()->GetStatusText(1)), "图片大小:  256 X 128");
}

TEST_F(StartedWorkbench, MenuToolbarAndAcceleratorCommandsAllPassTheEnableRules) {
    workbench::CMainFrame& window = Start();
    int nextPacks = 0;
    window.Router().SetHandler(cmd::kNextPack, [&] { ++nextPacks; });
    // Sends the menu event for the command's toolkit id, as a click on the menu item or toolbar
    // button would.
    const auto menuCommand = [&](std::uint32_t command) {
        wxCommandEvent event(wxEVT_MENU, ToolkitIdFor(command));
        event.SetEventObject(&window);
        window.GetEventHandler()->ProcessEvent(event);
    };

    menuCommand(cmd::kNextPack);
    PressCtrl(*window.TreePane(), 'X');
    // With no file open, neither the menu event nor Ctrl+X reaches the handler.
    EXPECT_EQ(nextPacks, 0);

    workbench::g_bFileOpen = true;
    menuCommand(cmd::kNextPack);
    PressCtrl(*window.TreePane(), 'X');
    PressCtrl(*window.Preview(), 'X');
    // The menu event, the key in the tree and the key in the preview each count once, so 1 + 1 + 1
    // = 3.
    EXPECT_EQ(nextPacks, 3);
}

TEST_F(StartedWorkbench, GoToFrameFollowsTheActivePane) {
    workbench::CMainFrame& window = Start();
    int goToFrames = 0;
    window.Router().SetHandler(cmd::kGoToFrame, [&] { ++goToFrames; });
    workbench::g_bFileOpen = true;
    const auto focus = [&](wxWindow* pane) {
        // A child-focus event makes the pane the active one without moving the real keyboard
        // focus.
        wxChildFocusEvent event(pane);
        pane->GetEventHandler()->ProcessEvent(event);
    };
    focus(window.Preview());
    PressCtrl(*window.Preview(), 'L');
    // Ctrl+L does nothing while the preview is active and runs Go to frame once the tree is
    // active.
    EXPECT_EQ(goToFrames, 0);
    focus(window.TreePane());
    PressCtrl(*window.TreePane(), 'L');
    EXPECT_EQ(goToFrames, 1);
}

TEST_F(StartedWorkbench, ChoosingEnglishChangesTheCheckMarksButNotTheLabels) {
    workbench::CMainFrame& window = Start();
    EXPECT_TRUE(window.RunCommand(cmd::kLanguageEnglish));
    window.RefreshCommandStates();
    EXPECT_TRUE(window.GetMenuBar()->FindItem(ToolkitIdFor(cmd::kLanguageEnglish))->IsChecked());
    EXPECT_FALSE(window.GetMenuBar()->FindItem(ToolkitIdFor(cmd::kLanguageChinese))->IsChecked());
    // The labels stay in the starting language. Only the check marks change, and a restart message
    // is shown.
    EXPECT_EQ(ToolLabels(window)[0], "打开目录");
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, "Restart the tool to allow language changes take effect.");
}

TEST_F(StartedWorkbench, TheWindowRefusesToCloseWhileAPackIsBeingProcessed) {
    workbench::CMainFrame& window = Start();
    workbench::g_bFileOpen = true;
    workbench::g_bBusy = true;
    // Close returns false because the close is vetoed while g_bBusy is set, and pack commands are
    // refused as well.
    EXPECT_FALSE(window.Close());
    EXPECT_FALSE(window.RunCommand(cmd::kNextPack));
    EXPECT_TRUE(window.RunCommand(cmd::kExit)) << "the command runs; the close it asks for is refused";
    workbench::g_bBusy = false;
    EXPECT_TRUE(window.IsShown());
    // The direct Close and the Exit command each put up the same busy message, two in all.
    ASSERT_EQ(messages->shown.size(), 2u);
    EXPECT_EQ(messages->shown[0].text, "正在处理数据包中……请等待处理完成后再关闭！");
    EXPECT_EQ(messages->shown[1].text, messages->shown[0].text);
}

TEST_F(StartedWorkbench, EnglishModeTakesTheModuleAndTranslatesTheLabels) {
    // The language module and its translation file are copied in before Start, and the value "2"
    // selects English.
    CopyPlugin("LANGDLL_ENU.so");
    CopyPlugin("langeng.json");
    SelectLanguage("2");
    workbench::CMainFrame& window = Start();
    EXPECT_EQ(MenuLabels(window),
              (std::vector<std::string>{"&File", "&View", "&Batch", "*&Language", "&Help"}));
    EXPECT_EQ(ToolLabels(window)[0], "Open folder");
    EXPECT_EQ(ToolLabels(window)[12], "MOD site");
    // The longer labels widen the window rather than hide the last buttons.
    EXPECT_GE(window.GetClientSize().GetWidth(), window.GetToolBar()->GetBestSize().GetWidth());
    EXPECT_EQ(FromWx(window.GetStatusBar()->GetStatusText(0)), "Ready");
    const wxSize widestSize = window.GetStatusBar()->GetTextExtent("Picture size:  32768 X 32768");
    EXPECT_GT(window.GetStatusBar()->GetStatusWidth(1), widestSize.GetWidth());
    EXPECT_EQ(FromWx(window.GetTitle()),
              "GRENVALD resource modification tool Quarnel 1.4 by the Quarnel developers");
    // The shortcuts stay the program's own.
    const wxMenuItem* nextFrame = window.GetMenuBar()->FindItem(ToolkitIdFor(cmd::kNextFrame));
    // The label is translated, but its accelerator text keeps Ctrl+V.
    EXPECT_EQ(FromWx(nextFrame->GetItemLabel()), "Nex&t frame\tCtrl+V");
}

TEST_F(StartedWorkbench, EnglishWithoutTheModuleKeepsChineseMenusAndTranslatesTheLabels) {
    CopyPlugin("langeng.json");
    SelectLanguage("2");
    workbench::CMainFrame& window = Start();
    // Without the module the menus stay Chinese while the toolbar labels are translated, and no
    // message box reports the missing module.
    EXPECT_EQ(MenuLabels(window)[0], "文件(&F)");
    EXPECT_EQ(ToolLabels(window)[0], "Open folder");
    EXPECT_TRUE(messages->shown.empty());
}
