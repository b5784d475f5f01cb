#pragma once
// The preview's picture as the toolkit draws it, made without copying its pixels where the
// toolkit allows it. On GTK 3 it is a cairo image surface over the picture's own bytes: cairo's
// RGB24 pixels are B, G, R and an ignored byte in memory on a little-endian host, which is the
// picture's layout, and the ignored byte draws every pixel opaque. On MSW GDI draws the same
// bytes as a 32-bit top-down DIB straight onto the context's HDC. Elsewhere the pixels are
// converted once into a bitmap.
#include <wx/bitmap.h>
#include <wx/dc.h>

#include <memory>

#include "workbench/core/preview_peers.h"

#ifdef __WXGTK3__
#include <cairo.h>
#endif

namespace workbench {

class PictureSurface {
  public:
    PictureSurface() = default;
    // Holds `picture` for as long as it may be drawn; nothing to draw for an empty picture.
    explicit PictureSurface(std::shared_ptr<const DisplayPicture> picture);
    PictureSurface(PictureSurface&&) noexcept = default;
    // The old surface goes before the pixels it reads.
    PictureSurface& operator=(PictureSurface&& other) noexcept;

    bool IsOk() const;
    wxSize GetSize() const;  // (0, 0) when there is nothing to draw
    // The whole picture with its top-left corner at the context's (0, 0).
    void Draw(wxDC& dc) const;

  private:
    std::shared_ptr<const DisplayPicture> m_picture;
#ifdef __WXGTK3__
    struct SurfaceRelease {
        void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    };
    std::unique_ptr<cairo_surface_t, SurfaceRelease> m_surface;  // reads m_picture's bytes
#elif !defined(__WXMSW__)
    wxBitmap m_bitmap;
#endif  // on MSW m_picture alone, held only when it has all its pixels
};

}  // namespace workbench
