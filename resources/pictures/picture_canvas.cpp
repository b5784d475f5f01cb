/*
 * Draws simple shapes and a 5 by 7 pixel font into a B, G, R, A buffer that the caller owns. Every
 * fill goes through FillWhere, which turns the shape's bounding box from width units into a range
 * of pixels and tests each pixel centre against a test supplied by the shape. FillWhere then calls
 * Put, which overwrites all four bytes of the pixel and does no blending. Both axes are scaled by
 * the width, so y runs from 0 to height/width. Text is built from FillRect calls, one for each lit
 * font pixel.
 */
#include "resources/pictures/picture_canvas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace resources::pictures {
namespace {

struct Glyph {
    char letter;
    std::array<std::uint8_t, 7> rows;  // five bits per row, the leftmost pixel highest
};

// Any character without an entry here, such as the blank or a lower-case letter, draws nothing,
// but Text still moves one full advance past it.
constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}}, {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}}, {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
};

// Scans the sixteen entries in order and returns null for any character that has none.
const Glyph* FindGlyph(char letter) {
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.letter == letter) return &glyph;
    }
    return nullptr;
}

// The sign tells which side of the line from a to b the point p lies on. The result is zero when
// the three points are collinear.
double Cross(double ax, double ay, double bx, double by, double px, double py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Blends linearly from a at t = 0 to b at t = 1 and rounds to the nearest value. b - a is computed
// in int, so a falling channel works: Mix(64, 120, 0.5) gives 64 + 56 × 0.5 = 92.
std::uint8_t Mix(std::uint8_t a, std::uint8_t b, double t) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}

}  // namespace

PictureCanvas::PictureCanvas(std::uint32_t width, std::uint32_t height, std::span<std::uint8_t> bgra)
    : m_width(width), m_height(height), m_pixels(bgra) {}

void PictureCanvas::Put(std::uint32_t x, std::uint32_t y, Colour colour) {
    // Pixels are stored row by row, top-down, four bytes each. y is widened to size_t before it is
    // multiplied by the width.
    const std::size_t at = (static_cast<std::size_t>(y) * m_width + x) * 4;
    // A write that would run past the end of the buffer is dropped, not clipped. x is not checked
    // here, so callers keep it below the width.
    if (at + 4 > m_pixels.size()) return;
    m_pixels[at] = colour.blue;
    m_pixels[at + 1] = colour.green;
    m_pixels[at + 2] = colour.red;
    m_pixels[at + 3] = colour.alpha;
}

void PictureCanvas::Clear(Colour colour) {
    for (std::uint32_t y = 0; y < m_height; ++y)
        for (std::uint32_t x = 0; x < m_width; ++x) Put(x, y, colour);
}

void PictureCanvas::VerticalGradient(Colour top, Colour bottom) {
    for (std::uint32_t y = 0; y < m_height; ++y) {
        // t runs from 0 on the first row to exactly 1 on the last, so both end colours appear. A
        // picture one row high takes the top colour.
        const double t = m_height > 1 ? static_cast<double>(y) / (m_height - 1) : 0;
        const Colour row{Mix(top.red, bottom.red, t), Mix(top.green, bottom.green, t),
                         Mix(top.blue, bottom.blue, t), Mix(top.alpha, bottom.alpha, t)};
        for (std::uint32_t x = 0; x < m_width; ++x) Put(x, y, row);
    }
}

template <typename Inside>
void PictureCanvas::FillWhere(double left, double top, double right, double bottom, Colour colour,
                              Inside inside) {
    // Both axes use the width as their unit. On a 64 by 32 picture, y = 0.5 is already the bottom
    // edge.
    const double scale = m_width;
    const auto clampX = [&](double v) {
        return static_cast<std::uint32_t>(std::clamp(v * scale, 0.0, double(m_width)));
    };
    const auto clampY = [&](double v) {
        return static_cast<std::uint32_t>(std::clamp(v * scale, 0.0, double(m_height)));
    };
    // The +1 takes in the pixel that holds the right or bottom edge, because its centre may still
    // lie inside. The m_height and m_width bounds stop the loop at the picture border, and
    // out-of-range coordinates are clamped first.
    for (std::uint32_t y = clampY(top); y < clampY(bottom) + 1 && y < m_height; ++y) {
        for (std::uint32_t x = clampX(left); x < clampX(right) + 1 && x < m_width; ++x) {
            // A pixel is painted when its centre passes the test. At width 32, FillRect(0.25,
            // 0.25, 0.5, 0.5) tries columns 8 to 16. Column 15's centre, 15.5/32 = 0.484, is
            // inside; column 16's, 0.516, is not. So eight pixels are filled in each direction.
            if (inside((x + 0.5) / scale, (y + 0.5) / scale)) Put(x, y, colour);
        }
    }
}

void PictureCanvas::FillRect(double left, double top, double right, double bottom, Colour colour) {
    // Left and top are inclusive and right and bottom exclusive, so two rectangles that share an
    // edge never paint the same pixel.
    FillWhere(left, top, right, bottom, colour,
              [&](double px, double py) { return px >= left && px < right && py >= top && py < bottom; });
}

void PictureCanvas::FillTriangle(double ax, double ay, double bx, double by, double cx, double cy,
                                 Colour colour) {
    // Each edge test is multiplied by the triangle's own orientation. This makes all three signs
    // non-negative for points inside, in whichever order the corners are given. Points on an edge
    // count as inside.
    const double orientation = Cross(ax, ay, bx, by, cx, cy);
    FillWhere(std::min({ax, bx, cx}), std::min({ay, by, cy}), std::max({ax, bx, cx}), std::max({ay, by, cy}),
              colour, [&](double px, double py) {
                  const double d1 = Cross(ax, ay, bx, by, px, py) * orientation;
                  const double d2 = Cross(bx, by, cx, cy, px, py) * orientation;
                  const double d3 = Cross(cx, cy, ax, ay, px, py) * orientation;
                  return d1 >= 0 && d2 >= 0 && d3 >= 0;
              });
}

void PictureCanvas::FillCircle(double cx, double cy, double radius, Colour colour) {
    FillRing(cx, cy, 0, radius, colour);
}

void PictureCanvas::FillRing(double cx, double cy, double inner, double outer, Colour colour,
                             bool rightHalfOnly) {
    FillWhere(cx - outer, cy - outer, cx + outer, cy + outer, colour, [&](double px, double py) {
        const double distance = std::hypot(px - cx, py - cy);
        // Both radii are inclusive. With rightHalfOnly, pixels left of the centre are skipped,
        // which leaves an arc opening to the right.
        return distance <= outer && distance >= inner && (!rightHalfOnly || px >= cx);
    });
}

double PictureCanvas::TextWidth(std::string_view text, double cell) {
    // Each character takes six cells, five for the glyph and one for the gap, and the trailing gap
    // is not counted. "SOUND" at cell 0.008 is (5 × 6 − 1) × 0.008 = 0.232 wide.
    return text.empty() ? 0 : (static_cast<double>(text.size()) * 6 - 1) * cell;
}

void PictureCanvas::Text(std::string_view text, double left, double top, double cell, Colour colour) {
    double x = left;
    for (char letter : text) {
        if (const Glyph* glyph = FindGlyph(letter)) {
            for (int row = 0; row < 7; ++row) {
                for (int column = 0; column < 5; ++column) {
                    // 0x10 >> column walks the five bits from the leftmost pixel to the rightmost.
                    if (glyph->rows[row] & (0x10 >> column)) {
                        FillRect(x + column * cell, top + row * cell, x + (column + 1) * cell,
                                 top + (row + 1) * cell, colour);
                    }
                }
            }
        }
        // The advance also happens for characters that have no glyph, so a blank leaves a gap one
        // character wide.
        x += 6 * cell;
    }
}

}  // namespace resources::pictures
