/*
 * Implements the preview display on a scrolled canvas. Each Show call replaces the held picture
 * surface, records in m_showing which of picture, splash or nothing to draw, and asks for a
 * repaint that ends in OnDraw. SetScrollSize sets the scrollable area on its own. Caption and
 * status text go to the enclosing frame. The context menu is rebuilt on every request from the
 * resource tables, so it reflects the enable states current at that moment.
 */
#include "workbench/ui/preview_canvas.h"

#include <wx/dc.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "resources/resource_ids.h"
#include "workbench/core/resource_selection.h"
#include "workbench/core/view_commands.h"
#include "workbench/ui/resource_builder.h"
#include "workbench/ui/toolkit_ids.h"
#include "workbench/ui/wx_text.h"

namespace workbench {
namespace {

wxFrame* MainWindowOf(wxWindow* window) { return dynamic_cast<wxFrame*>(wxGetTopLevelParent(window)); }

}  // namespace

PreviewCanvas::PreviewCanvas(wxWindow* parent)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL | wxBORDER_SUNKEN) {
    SetBackgroundColour(*wxWHITE);
    // The splash comes from the active set, else the program's; with neither, m_splash stays
    // invalid and the canvas starts with an empty scroll area.
    const resources::ImageDef* splash = resources::FindImage(ActiveResources(), resources::image::kSplash);
    if (splash == nullptr) splash = resources::FindImage(ProgramResources(), resources::image::kSplash);
    if (splash != nullptr) m_splash = PaintedBitmap(*splash);
    // One scroll step is 8 pixels in each direction.
    SetScrollRate(8, 8);
    // Matches the initial Splash state, so the scrollbars cover the splash until a picture's size
    // is set.
    SetVirtualSize(m_splash.IsOk() ? m_splash.GetSize() : wxSize(0, 0));
    Bind(wxEVT_LEFT_DOWN, &PreviewCanvas::OnMouseDown, this);
    Bind(wxEVT_RIGHT_DOWN, &PreviewCanvas::OnMouseDown, this);
    Bind(wxEVT_CONTEXT_MENU, &PreviewCanvas::OnContextMenu, this);
}

// In Blank, or when the chosen content is not valid, nothing is drawn over the white background.
void PreviewCanvas::OnDraw(wxDC& dc) {
    // The context is already moved by the scroll position, so (0, 0) is the picture's corner.
    if (m_showing == Showing::Picture && m_picture.IsOk()) {
        m_picture.Draw(dc);
    } else if (m_showing == Showing::Splash && m_splash.IsOk()) {
        dc.DrawBitmap(m_splash, 0, 0, false);
    }
}

void PreviewCanvas::SetCaption(const std::string& caption) {
    // Without a frame as the top-level parent, the caption is dropped.
    if (wxFrame* frame = MainWindowOf(this)) frame->SetTitle(ToWx(caption));
}

void PreviewCanvas::SetStatusText(const std::string& text) {
    wxFrame* frame = MainWindowOf(this);
    // Pane 1 of the frame's status bar; with no status bar the text is dropped.
    if (frame != nullptr && frame->GetStatusBar() != nullptr) frame->SetStatusText(ToWx(text), 1);
}

void PreviewCanvas::SetScrollSize(std::uint32_t width, std::uint32_t height) {
    // The scroll area is set apart from ShowPicture, so it need not match the shown picture's
    // size.
    SetVirtualSize(static_cast<int>(width), static_cast<int>(height));
}

void PreviewCanvas::ShowPicture(std::shared_ptr<const DisplayPicture> picture) {
    // A picture the surface refuses leaves Blank, so the previous picture is never redrawn.
    m_picture = PictureSurface(std::move(picture));
    m_showing = m_picture.IsOk() ? Showing::Picture : Showing::Blank;
    Refresh();
}

void PreviewCanvas::ShowSplash() {
    // The empty surface lets go of the last picture's pixels.
    m_picture = PictureSurface();
    m_showing = Showing::Splash;
    Refresh();
}

void PreviewCanvas::ShowBlank() {
    m_picture = PictureSurface();
    m_showing = Showing::Blank;
    Refresh();
}

std::unique_ptr<wxMenu> PreviewCanvas::BuildContextMenu() const {
    const resources::ResourceSet& active = ActiveResources();
    const resources::MenuDef* menu = resources::FindMenu(active, resources::menu::kContext);
    if (menu == nullptr) menu = resources::FindMenu(ProgramResources(), resources::menu::kContext);
    // Null when neither set has the menu or it has no popups.
    if (menu == nullptr || menu->popups.empty()) return nullptr;
    // Only the first popup becomes the context menu; its texts come from the active set.
    std::unique_ptr<wxMenu> popup = BuildPopupMenu(menu->popups.front(), active);
    for (const MenuItemState& state : ContextMenuStates()) {
        // A command with no item in this menu is skipped.
        if (wxMenuItem* item = popup->FindItem(ToolkitIdFor(state.command))) item->Enable(state.enabled);
    }
    return popup;
}

void PreviewCanvas::OnMouseDown(wxMouseEvent& event) {
    // Focus follows any click, so keys then reach the canvas.
    SetFocus();
    // Skipped so the click's default processing still runs.
    event.Skip();
}

void PreviewCanvas::OnContextMenu(wxContextMenuEvent&) {
    // Shown at the mouse pointer wherever the request came from, the keyboard included.
    if (std::unique_ptr<wxMenu> menu = BuildContextMenu()) PopupMenu(menu.get());
}

}  // namespace workbench
