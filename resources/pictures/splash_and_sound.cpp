/*
 * Paints the splash and the sound picture over the same deep-blue-to-teal gradient. Horizontal
 * positions are in width units; vertical positions are fractions of height/width, so the layout
 * follows the picture's shape. Labels are centred with CentredText.
 */
#include "resources/pictures/picture_canvas.h"
#include "resources/pictures/pictures.h"

namespace resources::pictures {
namespace {

constexpr Colour kDeepBlue{18, 32, 64};
constexpr Colour kTeal{30, 110, 120};
constexpr Colour kGold{235, 190, 80};
constexpr Colour kPale{220, 232, 240};

// Centres a line of the pixel font on the picture; `top` in units of the width.
void CentredText(PictureCanvas& canvas, std::string_view text, double top, double cell, Colour colour) {
    // (1 − text width) / 2 centres the line in the 0 to 1 range. For "QUARNEL" at cell 0.014 the
    // width is 41 × 0.014 = 0.574, so the line starts at 0.213.
    canvas.Text(text, (1.0 - PictureCanvas::TextWidth(text, cell)) / 2, top, cell, colour);
}

}  // namespace

void PaintSplash(std::uint32_t width, std::uint32_t height, std::span<std::uint8_t> bgra) {
    PictureCanvas canvas(width, height, bgra);
    canvas.VerticalGradient(kDeepBlue, kTeal);
    // This is the bottom edge in width units. A 400 by 300 splash gives 0.75, which puts the
    // ring's centre at y = 0.27.
    const double bottom = static_cast<double>(height) / width;
    canvas.FillRing(0.5, bottom * 0.36, 0.085, 0.12, kGold);
    canvas.FillTriangle(0.54, bottom * 0.46, 0.60, bottom * 0.43, 0.66, bottom * 0.56, kGold);
    CentredText(canvas, "QUARNEL", bottom * 0.62, 0.014, kPale);
    CentredText(canvas, "GRENVALD - 1.4", bottom * 0.80, 0.006, kGold);
}

void PaintSoundPicture(std::uint32_t width, std::uint32_t height, std::span<std::uint8_t> bgra) {
    PictureCanvas canvas(width, height, bgra);
    canvas.VerticalGradient(kDeepBlue, kTeal);
    const double bottom = static_cast<double>(height) / width;
    const double middle = bottom * 0.42;
    canvas.FillRect(0.30, middle - 0.05, 0.37, middle + 0.05, kPale);
    canvas.FillTriangle(0.36, middle - 0.05, 0.45, middle - 0.13, 0.45, middle + 0.13, kPale);
    // Together with the triangle above, this forms the cone, which meets the body at x 0.36.
    canvas.FillTriangle(0.36, middle + 0.05, 0.45, middle + 0.13, 0.36, middle - 0.05, kPale);
    for (int wave = 0; wave < 3; ++wave) {
        // The radii are 0.08, 0.14 and 0.20, each ring 0.025 thick, centred on the cone's open
        // side at x 0.45.
        const double radius = 0.08 + wave * 0.06;
        canvas.FillRing(0.45, middle, radius, radius + 0.025, kGold, true);
    }
    CentredText(canvas, "SOUND", bottom * 0.80, 0.008, kPale);
}

}  // namespace resources::pictures
