/*
 * Draws the thirteen toolbar icons and the application icon. Each toolbar icon has a drawing
 * function that works on a PictureCanvas, and kDrawings lists them in button order.
 * PaintIcon<Index> wraps each one into a PaintFunction that clears the buffer to transparent
 * before drawing, so ToolbarIconPainter can hand out plain function pointers by index. Shapes are
 * painted in the order written, and each covers what lies beneath it.
 */
#include <array>

#include "resources/pictures/picture_canvas.h"
#include "resources/pictures/pictures.h"

namespace resources::pictures {
namespace {

// This colour is fully transparent. The canvas overwrites pixels instead of blending them, so
// painting with it cuts a hole, as PaintRevert does.
constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kNavy{31, 64, 128};
constexpr Colour kBlue{52, 120, 220};
constexpr Colour kGreen{40, 150, 70};
constexpr Colour kFolder{230, 180, 60};
constexpr Colour kFolderDark{190, 140, 30};
constexpr Colour kOrange{230, 120, 30};
constexpr Colour kRed{200, 50, 50};
constexpr Colour kWhite{250, 250, 250};
constexpr Colour kGrey{120, 120, 130};
constexpr Colour kPurple{130, 70, 170};

void PaintOpenFolder(PictureCanvas& c) {
    c.FillRect(0.08, 0.22, 0.42, 0.32, kFolderDark);
    c.FillRect(0.08, 0.30, 0.86, 0.80, kFolderDark);
    c.FillTriangle(0.20, 0.42, 0.96, 0.42, 0.86, 0.80, kFolder);
    c.FillTriangle(0.20, 0.42, 0.86, 0.80, 0.08, 0.80, kFolder);
}

void PaintStepLeft(PictureCanvas& c, Colour colour) {
    c.FillTriangle(0.72, 0.18, 0.72, 0.82, 0.22, 0.50, colour);
}
void PaintStepRight(PictureCanvas& c, Colour colour) {
    c.FillTriangle(0.28, 0.18, 0.28, 0.82, 0.78, 0.50, colour);
}

void PaintFirst(PictureCanvas& c) {
    c.FillRect(0.16, 0.18, 0.26, 0.82, kNavy);
    c.FillTriangle(0.80, 0.18, 0.80, 0.82, 0.30, 0.50, kBlue);
}

void PaintLast(PictureCanvas& c) {
    c.FillRect(0.74, 0.18, 0.84, 0.82, kNavy);
    c.FillTriangle(0.20, 0.18, 0.20, 0.82, 0.70, 0.50, kBlue);
}

void PaintFilm(PictureCanvas& c) {
    c.FillRect(0.10, 0.20, 0.90, 0.80, kGrey);
    // Holes start at x 0.14, 0.30, 0.46, 0.62 and 0.78. The next, 0.94, fails the test, so each
    // edge of the strip gets five.
    for (double x = 0.14; x < 0.86; x += 0.16) {
        c.FillRect(x, 0.23, x + 0.08, 0.29, kWhite);
        c.FillRect(x, 0.71, x + 0.08, 0.77, kWhite);
    }
    c.FillRect(0.14, 0.33, 0.86, 0.67, kWhite);
}

void PaintPrevFrame(PictureCanvas& c) {
    PaintFilm(c);
    c.FillTriangle(0.62, 0.36, 0.62, 0.64, 0.36, 0.50, kGreen);
}

void PaintNextFrame(PictureCanvas& c) {
    PaintFilm(c);
    c.FillTriangle(0.38, 0.36, 0.38, 0.64, 0.64, 0.50, kGreen);
}

void PaintTray(PictureCanvas& c) {
    c.FillRect(0.12, 0.62, 0.88, 0.86, kGrey);
    c.FillRect(0.20, 0.62, 0.80, 0.72, kWhite);
}

void PaintExport(PictureCanvas& c) {
    PaintTray(c);
    c.FillRect(0.42, 0.34, 0.58, 0.66, kOrange);
    c.FillTriangle(0.24, 0.38, 0.76, 0.38, 0.50, 0.10, kOrange);
}

void PaintImport(PictureCanvas& c) {
    PaintTray(c);
    c.FillRect(0.42, 0.10, 0.58, 0.40, kGreen);
    c.FillTriangle(0.24, 0.38, 0.76, 0.38, 0.50, 0.66, kGreen);
}

void PaintSave(PictureCanvas& c) {
    c.FillRect(0.14, 0.14, 0.86, 0.86, kNavy);
    c.FillRect(0.28, 0.14, 0.72, 0.40, kWhite);
    c.FillRect(0.56, 0.18, 0.66, 0.36, kNavy);
    c.FillRect(0.24, 0.54, 0.76, 0.86, kWhite);
}

void PaintRevert(PictureCanvas& c) {
    c.FillRing(0.52, 0.54, 0.20, 0.32, kRed);
    // Erases the upper-left part of the ring back to transparent. This leaves an open arc, and the
    // arrowhead is drawn at its end.
    c.FillRect(0.10, 0.20, 0.52, 0.46, kClear);
    c.FillTriangle(0.06, 0.48, 0.40, 0.48, 0.23, 0.26, kRed);
}

void PaintHome(PictureCanvas& c) {
    c.FillTriangle(0.08, 0.50, 0.92, 0.50, 0.50, 0.12, kRed);
    c.FillRect(0.20, 0.48, 0.80, 0.88, kFolder);
    c.FillRect(0.42, 0.62, 0.58, 0.88, kNavy);
}

void PaintMods(PictureCanvas& c) {
    c.FillTriangle(0.50, 0.08, 0.92, 0.50, 0.08, 0.50, kPurple);
    c.FillTriangle(0.50, 0.92, 0.92, 0.50, 0.08, 0.50, kPurple);
    c.FillCircle(0.50, 0.50, 0.14, kWhite);
}

using Drawing = void (*)(PictureCanvas&);

void PaintPrevPack(PictureCanvas& c) { PaintStepLeft(c, kBlue); }
void PaintNextPack(PictureCanvas& c) { PaintStepRight(c, kBlue); }

// An entry's position in this array is the button index that ToolbarIconPainter takes, so entries
// must stay in button order. Listing more than kToolbarIconCount entries fails to compile.
constexpr std::array<Drawing, kToolbarIconCount> kDrawings = {
    PaintOpenFolder, PaintPrevPack, PaintNextPack, PaintFirst,  PaintLast, PaintPrevFrame, PaintNextFrame,
    PaintExport,     PaintImport,   PaintSave,     PaintRevert, PaintHome, PaintMods,
};

// There is one instantiation per index because PaintFunction is a bare function pointer and cannot
// carry the index as state.
template <int Index>
void PaintIcon(std::uint32_t width, std::uint32_t height, std::span<std::uint8_t> bgra) {
    PictureCanvas canvas(width, height, bgra);
    canvas.Clear(kClear);
    kDrawings[Index](canvas);
}

template <int... Index>
constexpr std::array<PaintFunction, sizeof...(Index)> MakePainters(std::integer_sequence<int, Index...>) {
    // Expands to &PaintIcon<0> through &PaintIcon<12>, in index order.
    return {&PaintIcon<Index>...};
}

constexpr auto kPainters = MakePainters(std::make_integer_sequence<int, kToolbarIconCount>());

}  // namespace

PaintFunction ToolbarIconPainter(int index) {
    // Any index outside 0 to 12, including a negative one, returns null and does not read past
    // kPainters.
    return index >= 0 && index < kToolbarIconCount ? kPainters[static_cast<std::size_t>(index)] : nullptr;
}

void PaintApplicationIcon(std::uint32_t width, std::uint32_t height, std::span<std::uint8_t> bgra) {
    PictureCanvas canvas(width, height, bgra);
    canvas.Clear(kClear);
    // Leaves a transparent margin of 4% of the width around the navy square.
    canvas.FillRect(0.04, 0.04, 0.96, 0.96, kNavy);
    canvas.FillRing(0.48, 0.46, 0.20, 0.32, kFolder);
    canvas.FillTriangle(0.56, 0.62, 0.70, 0.56, 0.90, 0.88, kFolder);
}

void PaintAboutPicture(std::uint32_t width, std::uint32_t height, std::span<std::uint8_t> bgra) {
    // Uses the same art as the application icon, painted at whatever size the About picture is
    // given.
    PaintApplicationIcon(width, height, bgra);
}

}  // namespace resources::pictures
