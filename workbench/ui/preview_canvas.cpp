#include "workbench/ui/preview_canvas.h"

#include <wx/dc.h>

#include "resources/resource_ids.h"
#include "workbench/core/resource_selection.h"
#include "workbench/ui/resource_builder.h"

namespace workbench {

PreviewCanvas::PreviewCanvas(wxWindow* parent)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxBORDER_SUNKEN) {
    SetBackgroundColour(*wxWHITE);
    const resources::ImageDef* splash = resources::FindImage(ActiveResources(), resources::image::kSplash);
    if (splash == nullptr) splash = resources::FindImage(ProgramResources(), resources::image::kSplash);
    if (splash != nullptr) m_splash = PaintedBitmap(*splash);
    SetScrollRate(8, 8);
    SetVirtualSize(m_splash.IsOk() ? m_splash.GetSize() : wxSize(0, 0));
    Bind(wxEVT_LEFT_DOWN, &PreviewCanvas::OnMouseDown, this);
    Bind(wxEVT_RIGHT_DOWN, &PreviewCanvas::OnMouseDown, this);
}

void PreviewCanvas::OnDraw(wxDC& dc) {
    if (m_splash.IsOk()) dc.DrawBitmap(m_splash, 0, 0, false);
}

void PreviewCanvas::OnMouseDown(wxMouseEvent& event) {
    SetFocus();
    event.Skip();
}

}  // namespace workbench
