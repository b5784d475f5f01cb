#pragma once
// A small painter over a B, G, R, A pixel buffer. Shapes take coordinates in units of the
// picture's width, so one drawing serves every icon size.
#include <cstdint>
#include <span>
#include <string_view>

namespace resources::pictures {

struct Colour {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;
};

class PictureCanvas {
  public:
    PictureCanvas(std::uint32_t width, std::uint32_t height, std::span<std::uint8_t> bgra);

    void Clear(Colour colour);
    void VerticalGradient(Colour top, Colour bottom);
    void FillRect(double left, double top, double right, double bottom, Colour colour);
    void FillTriangle(double ax, double ay, double bx, double by, double cx, double cy, Colour colour);
    void FillCircle(double cx, double cy, double radius, Colour colour);
    // A ring between two radii, only where x >= cx when `rightHalfOnly`.
    void FillRing(double cx, double cy, double inner, double outer, Colour colour,
                  bool rightHalfOnly = false);
    // Capitals, digits, '.', '-' and blanks of a 5 by 7 pixel font; `cell` is one font pixel.
    void Text(std::string_view text, double left, double top, double cell, Colour colour);
    static double TextWidth(std::string_view text, double cell);

  private:
    template <typename Inside>
    void FillWhere(double left, double top, double right, double bottom, Colour colour, Inside inside);
    void Put(std::uint32_t x, std::uint32_t y, Colour colour);

    std::uint32_t m_width;
    std::uint32_t m_height;
    std::span<std::uint8_t> m_pixels;
};

}  // namespace resources::pictures
