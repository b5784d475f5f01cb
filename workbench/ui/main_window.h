#pragma once
// The main window: menu bar, the thirteen-button toolbar, the status bar with its picture-size
// pane, and the client area split into the file tree and the preview. Every command of its
// menus, toolbar and accelerators goes through its command router.
#include <wx/frame.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "workbench/core/command_router.h"

class wxSplitterWindow;

namespace workbench {

class FileTreePane;
class PaneCores;
class PreviewCanvas;

class CMainFrame : public wxFrame {
  public:
    CMainFrame();
    ~CMainFrame() override;

    CommandRouter& Router() { return m_router; }
    FileTreePane* TreePane() const { return m_tree; }
    PreviewCanvas* Preview() const { return m_preview; }
    wxSplitterWindow* Splitter() const { return m_splitter; }
    PaneCores& Cores() { return *m_cores; }

    // A valid game folder was chosen by the Open command: Change game path is enabled from now on.
    void OnMsgGamePathSet();

    // Brings the enabled and checked states of menus and toolbar, and the picture-size pane, up
    // to date; the frame does it whenever it falls idle.
    void RefreshCommandStates();

    // Runs a command as the menus, toolbar and accelerators do; false when it was refused.
    bool RunCommand(std::uint32_t command) { return m_router.Run(command); }

  private:
    void BuildToolbar();
    void FitToolbarWidth();
    void BuildStatusBar();
    void BuildClientArea();
    void InstallHandlers();
    void ShowAboutBox();

    void OnCommand(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnClose(wxCloseEvent& event);

    CommandRouter m_router;
    std::vector<std::uint32_t> m_menuCommands;
    FileTreePane* m_tree = nullptr;
    PreviewCanvas* m_preview = nullptr;
    wxSplitterWindow* m_splitter = nullptr;
    std::unique_ptr<PaneCores> m_cores;
};

}  // namespace workbench
