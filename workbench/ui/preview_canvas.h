#pragma once
// The right pane: the preview. It draws what the preview's rules show (a frame's picture at the
// view's origin, the splash picture, or nothing), scrolls over it, writes the main window's
// caption and picture-size pane, and offers context menu 119.
#include <wx/bitmap.h>
#include <wx/scrolwin.h>

#include <memory>

#include "workbench/core/preview_peers.h"
#include "workbench/ui/picture_surface.h"

namespace workbench {

class PreviewCanvas : public wxScrolledCanvas, public PreviewDisplay {
  public:
    enum class Showing { Splash, Picture, Blank };

    explicit PreviewCanvas(wxWindow* parent);

    void OnDraw(wxDC& dc) override;

    void SetCaption(const std::string& caption) override;
    void SetStatusText(const std::string& text) override;
    void SetScrollSize(std::uint32_t width, std::uint32_t height) override;
    void ShowPicture(std::shared_ptr<const DisplayPicture> picture) override;
    void ShowSplash() override;
    void ShowBlank() override;

    Showing What() const { return m_showing; }
    const PictureSurface& Picture() const { return m_picture; }

    // Context menu 119 with each item enabled as the preview's rules say now; its items arrive
    // at the main window as ordinary commands.
    std::unique_ptr<wxMenu> BuildContextMenu() const;

  private:
    void OnMouseDown(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);

    wxBitmap m_splash;
    PictureSurface m_picture;
    Showing m_showing = Showing::Splash;
};

}  // namespace workbench
