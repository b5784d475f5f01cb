#include "workbench/ui/picture_surface.h"

#include <wx/graphics.h>
#include <wx/image.h>

#include <bit>

namespace workbench {
namespace {

bool HoldsWholePicture(const DisplayPicture* picture) {
    return picture != nullptr && picture->width > 0 && picture->height > 0 &&
           picture->bgra.size() >= std::size_t{picture->width} * picture->height * 4;
}

}  // namespace

#ifdef __WXGTK3__
static_assert(std::endian::native == std::endian::little, "cairo's RGB24 is B, G, R, X in memory only here");

PictureSurface::PictureSurface(std::shared_ptr<const DisplayPicture> picture)
    : m_picture(std::move(picture)) {
    if (!HoldsWholePicture(m_picture.get())) return;
    const int width = static_cast<int>(m_picture->width);
    const int stride = width * 4;
    if (cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width) != stride) return;
    // cairo only reads the bytes: they stay the picture's, unchanged while it is held here.
    auto* bytes = const_cast<unsigned char*>(m_picture->bgra.data());
    m_surface.reset(cairo_image_surface_create_for_data(bytes, CAIRO_FORMAT_RGB24, width,
                                                        static_cast<int>(m_picture->height), stride));
    if (cairo_surface_status(m_surface.get()) != CAIRO_STATUS_SUCCESS) m_surface.reset();
}

bool PictureSurface::IsOk() const { return m_surface != nullptr; }

void PictureSurface::Draw(wxDC& dc) const {
    wxGraphicsContext* context = dc.GetGraphicsContext();
    if (!IsOk() || context == nullptr) return;
    auto* cairo = static_cast<cairo_t*>(context->GetNativeContext());
    cairo_save(cairo);
    cairo_set_source_surface(cairo, m_surface.get(), 0, 0);
    cairo_rectangle(cairo, 0, 0, m_picture->width, m_picture->height);
    cairo_fill(cairo);
    cairo_restore(cairo);
}
#else
PictureSurface::PictureSurface(std::shared_ptr<const DisplayPicture> picture)
    : m_picture(std::move(picture)) {
    if (!HoldsWholePicture(m_picture.get())) return;
    const std::size_t pixels = std::size_t{m_picture->width} * m_picture->height;
    wxImage image(static_cast<int>(m_picture->width), static_cast<int>(m_picture->height), false);
    unsigned char* rgb = image.GetData();
    for (std::size_t i = 0; i < pixels; ++i) {
        rgb[i * 3 + 0] = m_picture->bgra[i * 4 + 2];
        rgb[i * 3 + 1] = m_picture->bgra[i * 4 + 1];
        rgb[i * 3 + 2] = m_picture->bgra[i * 4 + 0];
    }
    m_bitmap = wxBitmap(image, 24);
    m_picture.reset();  // the bitmap holds its own pixels
}

bool PictureSurface::IsOk() const { return m_bitmap.IsOk(); }

void PictureSurface::Draw(wxDC& dc) const {
    if (IsOk()) dc.DrawBitmap(m_bitmap, 0, 0, false);
}
#endif

PictureSurface& PictureSurface::operator=(PictureSurface&& other) noexcept {
#ifdef __WXGTK3__
    m_surface = std::move(other.m_surface);
#else
    m_bitmap = std::move(other.m_bitmap);
#endif
    m_picture = std::move(other.m_picture);
    return *this;
}

wxSize PictureSurface::GetSize() const {
    if (!IsOk()) return {0, 0};
#ifdef __WXGTK3__
    return {static_cast<int>(m_picture->width), static_cast<int>(m_picture->height)};
#else
    return m_bitmap.GetSize();
#endif
}

}  // namespace workbench
