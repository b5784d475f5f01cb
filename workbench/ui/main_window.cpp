#include "workbench/ui/main_window.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/icon.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "platform/hand_off_ui_invoker.h"
#include "resources/resource_ids.h"
#include "workbench/core/close_request.h"
#include "workbench/core/resource_selection.h"
#include "workbench/core/view_captions.h"
#include "workbench/core/workbench_globals.h"
#include "workbench/ui/file_tree_pane.h"
#include "workbench/ui/pane_cores.h"
#include "workbench/ui/preview_canvas.h"
#include "workbench/ui/resource_builder.h"
#include "workbench/ui/toolkit_ids.h"
#include "workbench/ui/wx_text.h"

namespace workbench {
namespace {

constexpr int kTreeWidth = 200;
constexpr int kPictureSizePaneWidth = 128;
// Room for the pane's borders and the text's inset on either side.
constexpr int kPaneTextMargin = 16;
constexpr int kSparePaneWidth = 24;
// Room for the border a window manager draws around the frame: the sizes known before the
// frame is first shown leave it out, and the border narrows the toolbar later.
constexpr int kWindowBorderAllowance = 16;

void CollectCommands(const wxMenu& menu, std::vector<std::uint32_t>& commands) {
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSubMenu()) {
            CollectCommands(*item->GetSubMenu(), commands);
        } else if (const auto command = CommandForToolkitId(item->GetId())) {
            commands.push_back(*command);
        }
    }
}

}  // namespace

CMainFrame::CMainFrame() : wxFrame(nullptr, wxID_ANY, "", wxDefaultPosition, wxSize(1200, 800)) {
    const resources::ResourceSet& active = ActiveResources();
    if (const resources::MenuDef* menu = resources::FindMenu(active, resources::menu::kMain)) {
        SetMenuBar(BuildMenuBar(*menu, active).release());
        for (std::size_t i = 0; i < GetMenuBar()->GetMenuCount(); ++i)
            CollectCommands(*GetMenuBar()->GetMenu(i), m_menuCommands);
    }
    const resources::ImageDef* icon = resources::FindImage(active, resources::image::kApplicationIcon);
    if (icon != nullptr) {
        wxIcon frameIcon;
        frameIcon.CopyFromBitmap(wxBitmap(PaintedImage(*icon, 32, 32)));
        SetIcon(frameIcon);
    }
    BuildToolbar();
    FitToolbarWidth();
    BuildStatusBar();
    BuildClientArea();
    InstallHandlers();
    g_bGamePathSet = false;
    m_cores->OnInitialUpdate();

    Bind(wxEVT_MENU, &CMainFrame::OnCommand, this);
    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);
    Bind(wxEVT_CHILD_FOCUS, &CMainFrame::OnChildFocus, this);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
}

CMainFrame::~CMainFrame() {
    // The children go after this object's members; they must not reach the router then.
    Unbind(wxEVT_CHILD_FOCUS, &CMainFrame::OnChildFocus, this);
    Unbind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
    // The panes' rules go before the panes; a late selection event must not reach them.
    m_tree->SetSelectionHandler({});
    // A close the system forced during a batch: the cores join the batch thread, which may be
    // waiting on this thread; released, its calls return at once and it runs to its end.
    if (m_cores->Batch().Progress().Running())
        if (auto* invoker = dynamic_cast<platform::HandOffUiInvoker*>(&platform::CurrentUiInvoker()))
            invoker->ShutDown();
    m_cores.reset();
}

void CMainFrame::FitToolbarWidth() {
    // Longer labels (English ones) would hide the last buttons behind the toolbar's arrow.
    const int wanted = GetToolBar()->GetBestSize().GetWidth() + GetSize().GetWidth() -
                       GetClientSize().GetWidth() + kWindowBorderAllowance;
    const int widest = wxGetClientDisplayRect().GetWidth();
    if (wanted > GetSize().GetWidth()) SetSize(std::min(wanted, widest), GetSize().GetHeight());
}

void CMainFrame::BuildStatusBar() {
    const resources::ResourceSet& active = ActiveResources();
    wxStatusBar* bar = CreateStatusBar(3);
    int pictureSizeWidth = kPictureSizePaneWidth;
    for (const std::string& text : WidestPictureSizePaneTexts())
        pictureSizeWidth =
            std::max(pictureSizeWidth, bar->GetTextExtent(ToWx(text)).GetWidth() + kPaneTextMargin);
    const int widths[] = {-1, pictureSizeWidth, kSparePaneWidth};
    bar->SetStatusWidths(3, widths);
    SetStatusBarPane(0);
    const char* idle = resources::FindString(active, resources::string::kIdleText);
    const char* pictureSize = resources::FindString(active, resources::string::kPictureSizePane);
    SetStatusText(ToWx(idle ? idle : ""), 0);
    SetStatusText(ToWx(pictureSize ? pictureSize : ""), 1);
}

void CMainFrame::BuildClientArea() {
    m_splitter =
        new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE | wxSP_3D);
    m_tree = new FileTreePane(m_splitter);
    m_preview = new PreviewCanvas(m_splitter);
    m_splitter->SetSashGravity(0.0);
    m_splitter->SetMinimumPaneSize(20);
    m_splitter->SplitVertically(m_tree, m_preview, kTreeWidth);
    m_cores = std::make_unique<PaneCores>(*this, *m_tree, *m_preview);
}

void CMainFrame::OnMsgGamePathSet() { g_bGamePathSet = true; }

void CMainFrame::RefreshCommandStates() {
    if (wxMenuBar* bar = GetMenuBar()) {
        for (std::uint32_t command : m_menuCommands) {
            wxMenuItem* item = bar->FindItem(ToolkitIdFor(command));
            if (item == nullptr) continue;
            const bool enabled = m_router.IsEnabled(command);
            if (item->IsEnabled() != enabled) item->Enable(enabled);
            const std::optional<bool> checked = CommandChecked(command);
            if (checked && item->IsCheckable() && item->IsChecked() != *checked) item->Check(*checked);
        }
    }
    if (wxToolBar* toolbar = GetToolBar()) {
        for (std::size_t i = 0; i < toolbar->GetToolsCount(); ++i) {
            const int id = toolbar->GetToolByPos(static_cast<int>(i))->GetId();
            const std::optional<std::uint32_t> command = CommandForToolkitId(id);
            const bool enabled = command && m_router.IsEnabled(*command);
            if (toolbar->GetToolEnabled(id) != enabled) toolbar->EnableTool(id, enabled);
        }
    }
    if (wxStatusBar* status = GetStatusBar()) {
        const wxString text = ToWx(g_strStatusText);
        if (status->GetStatusText(1) != text) status->SetStatusText(text, 1);
    }
}

void CMainFrame::OnIdle(wxIdleEvent& event) {
    RefreshCommandStates();
    event.Skip();
}

void CMainFrame::OnCommand(wxCommandEvent& event) {
    const std::optional<std::uint32_t> command = CommandForToolkitId(event.GetId());
    if (!command) {
        event.Skip();
        return;
    }
    m_router.Run(*command);
    RefreshCommandStates();
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    // A close the system forces (end of session) cannot be refused.
    if (event.CanVeto()) {
        // A batch only prepared holds nothing yet; its busy flag must not refuse the close.
        m_cores->Batch().Progress().CancelPrepared();
        if (!MainWindowMayClose([this] { return m_cores->View().SaveEdits(); })) {
            event.Veto();
            return;
        }
    }
    event.Skip();
}

void CMainFrame::OnChildFocus(wxChildFocusEvent& event) {
    for (wxWindow* window = event.GetWindow(); window != nullptr && window != this;
         window = window->GetParent()) {
        if (window == m_tree) m_router.SetActivePane(Pane::Tree);
        if (window == m_preview) m_router.SetActivePane(Pane::Preview);
    }
    event.Skip();
}

}  // namespace workbench
