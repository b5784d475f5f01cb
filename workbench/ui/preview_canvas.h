#pragma once
// The right pane: the preview. While no frame is shown it shows the splash picture.
#include <wx/bitmap.h>
#include <wx/scrolwin.h>

namespace workbench {

class PreviewCanvas : public wxScrolledCanvas {
public:
    explicit PreviewCanvas(wxWindow* parent);

    void OnDraw(wxDC& dc) override;

private:
    void OnMouseDown(wxMouseEvent& event);

    wxBitmap m_splash;
};

}  // namespace workbench
