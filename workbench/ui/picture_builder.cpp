/*
 * Converts painted resource images into toolkit images, bitmaps and toolbar icons. An image
 * definition's paint callback fills a top-down BGRA buffer; the pixels are reordered into the
 * toolkit's separate RGB and alpha planes. Toolbar icons look in the active resources, then in the
 * program's, and fall back to a transparent square.
 */
#include <vector>

#include "workbench/core/resource_selection.h"
#include "workbench/ui/resource_builder.h"

namespace workbench {

wxImage PaintedImage(const resources::ImageDef& image, std::uint32_t width, std::uint32_t height) {
    // Zero-filled, so an image without a paint callback comes out black.
    std::vector<std::uint8_t> bgra(static_cast<std::size_t>(width) * height * 4);
    if (image.paint) image.paint(width, height, bgra);
    wxImage result(static_cast<int>(width), static_cast<int>(height), false);
    const bool keepAlpha = image.kind == resources::ImageKind::Icon;
    // Only icons keep their alpha plane; other kinds are made opaque by dropping the fourth byte.
    if (keepAlpha) result.SetAlpha();
    unsigned char* rgb = result.GetData();
    unsigned char* alpha = keepAlpha ? result.GetAlpha() : nullptr;
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        // Pixel i's bytes B, G, R, A sit at i*4 to i*4+3; for bytes 10, 20, 30, 255 the RGB plane
        // gets 30, 20, 10.
        rgb[i * 3] = bgra[i * 4 + 2];
        rgb[i * 3 + 1] = bgra[i * 4 + 1];
        rgb[i * 3 + 2] = bgra[i * 4];
        if (alpha) alpha[i] = bgra[i * 4 + 3];
    }
    return result;
}

wxBitmap PaintedBitmap(const resources::ImageDef& image) {
    return wxBitmap(PaintedImage(image, image.width, image.height));
}

wxBitmapBundle ToolbarIcon(std::uint32_t id) {
    // Each button finds its own icon by number, so a missing one never shifts the others.
    const resources::ImageDef* icon = resources::FindImage(ActiveResources(), id);
    if (icon == nullptr) icon = resources::FindImage(ProgramResources(), id);
    if (icon == nullptr) {
        // A fully transparent 32 by 32 square keeps the button's place and size in the toolbar.
        wxImage blank(32, 32, true);
        blank.SetAlpha();
        std::fill_n(blank.GetAlpha(), 32 * 32, static_cast<unsigned char>(0));
        return wxBitmapBundle::FromBitmap(wxBitmap(blank));
    }
    wxVector<wxBitmap> sizes;
    // Painted at 32 and 38 pixels, so the bundle can offer a larger bitmap for a larger display
    // scale.
    sizes.push_back(wxBitmap(PaintedImage(*icon, 32, 32)));
    sizes.push_back(wxBitmap(PaintedImage(*icon, 38, 38)));
    return wxBitmapBundle::FromBitmaps(sizes);
}

}  // namespace workbench
