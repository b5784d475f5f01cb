#include "workbench/ui/picture_surface.h"

#include <wx/graphics.h>
#include <wx/image.h>

#include <bit>

#ifdef __WXMSW__
#include "platform/device_pixels.h"
#endif

namespace workbench {
namespace {

// width × height × 4 <= size, without a product that could wrap (size_t is 32 bits on Win32).
bool HoldsWholePicture(const DisplayPicture* picture) {
    return picture != nullptr && picture->width > 0 && picture->height > 0 &&
           picture->width <= picture->bgra.size() / 4 / picture->height;
}

#ifndef __WXGTK3__
// The picture's pixels copied once into a bitmap of the toolkit's own.
wxBitmap CopiedBitmap(const DisplayPicture& picture) {
    const std::size_t pixels = std::size_t{picture.width} * picture.height;
    wxImage image(static_cast<int>(picture.width), static_cast<int>(picture.height), false);
    if (!image.IsOk()) return {};
    unsigned char* rgb = image.GetData();
    for (std::size_t i = 0; i < pixels; ++i) {
        rgb[i * 3 + 0] = picture.bgra[i * 4 + 2];
        rgb[i * 3 + 1] = picture.bgra[i * 4 + 1];
        rgb[i * 3 + 2] = picture.bgra[i * 4 + 0];
    }
    return wxBitmap(image, 24);
}
#endif

}  // namespace

#if defined(__WXGTK3__)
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
#elif defined(__WXMSW__)
PictureSurface::PictureSurface(std::shared_ptr<const DisplayPicture> picture)
    : m_picture(std::move(picture)) {
    if (!HoldsWholePicture(m_picture.get())) m_picture.reset();
}

bool PictureSurface::IsOk() const { return m_picture != nullptr; }

void PictureSurface::Draw(wxDC& dc) const {
    if (!IsOk()) return;
    // Logical (0, 0), as DrawBitmap takes it: wxDC keeps the scroll position in the HDC's own
    // viewport origin (and any scale in its mapping), so GDI applies both.
    if (platform::DrawPixelsOnDevice(dc.GetHDC(), m_picture->bgra, m_picture->width, m_picture->height, 0, 0))
        return;
    // A context without an HDC of its own (a graphics-context one) or a picture GDI refuses:
    // a copy made for this paint alone.
    const wxBitmap bitmap = CopiedBitmap(*m_picture);
    if (bitmap.IsOk()) dc.DrawBitmap(bitmap, 0, 0, false);
}
#else
PictureSurface::PictureSurface(std::shared_ptr<const DisplayPicture> picture)
    : m_picture(std::move(picture)) {
    if (HoldsWholePicture(m_picture.get())) m_bitmap = CopiedBitmap(*m_picture);
    m_picture.reset();  // the bitmap holds its own pixels
}

bool PictureSurface::IsOk() const { return m_bitmap.IsOk(); }

void PictureSurface::Draw(wxDC& dc) const {
    if (IsOk()) dc.DrawBitmap(m_bitmap, 0, 0, false);
}
#endif

PictureSurface& PictureSurface::operator=(PictureSurface&& other) noexcept {
#if defined(__WXGTK3__)
    m_surface = std::move(other.m_surface);
#elif !defined(__WXMSW__)
    m_bitmap = std::move(other.m_bitmap);
#endif
    m_picture = std::move(other.m_picture);
    return *this;
}

wxSize PictureSurface::GetSize() const {
    if (!IsOk()) return {0, 0};
#if defined(__WXGTK3__) || defined(__WXMSW__)
    return {static_cast<int>(m_picture->width), static_cast<int>(m_picture->height)};
#else
    return m_bitmap.GetSize();
#endif
}

}  // namespace workbench
