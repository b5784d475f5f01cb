#pragma once
// The X desktop that the Windows program shows its windows on under Wine, asked and driven from
// Linux: top-level windows by title, keys and clicks through XTEST, screenshots.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace winprogram {

using namespace std::chrono_literals;

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

struct Rectangle {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rectangle&) const = default;
};

// A screenshot's pixels, top row first.
struct Screen {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct TopWindow {
    std::string id;  // as wmctrl gives it, "0x..."
    std::string title;
};

// The window manager's client windows with their titles.
std::vector<TopWindow> TopWindows();
std::optional<TopWindow> FindWindowTitled(const std::string& title);
std::string WindowTitle(const std::string& id);
// Where the window's own area lies on the screen (the window manager's frame left out).
Rectangle WindowArea(const std::string& id);

// Polls `done` until it holds; throws naming `what` and the time waited when `limit` passes.
void WaitUntil(const std::function<bool()>& done, const std::string& what,
               std::chrono::milliseconds limit = 60s);
// Waits for a top-level window with exactly this title and gives its id.
std::string WaitForWindowTitled(const std::string& title, std::chrono::milliseconds limit = 60s);
void WaitUntilGone(const std::string& id, const std::string& what);

// Makes the window the active one and waits until the window manager says so.
void Activate(const std::string& id);
// Key names as xdotool knows them ("ctrl+o", "Return", "alt+h").
void PressKeys(const std::vector<std::string>& keys);
void TypeText(const std::string& text);
void Click(int x, int y);
// Clicks the point of the window's area at these fractions of its width and height: a control
// of a dialog laid out in dialog units, whatever the font makes of them.
void ClickInWindow(const std::string& id, double across, double down);

// Waits for a top-level window other than `besides`, the program's dialog, and gives its id.
std::string WaitForOtherWindow(const std::string& besides, const std::string& what);
std::string WaitForWindowBesides(const std::vector<std::string>& besides, const std::string& what);
// Answers the common file dialog that `besides` opens: types the full path into its name field,
// presses Return and waits until the dialog has closed.
void AnswerFileDialog(const std::string& besides, const std::string& path);

// Takes the whole screen into `file` (PNG) and gives its pixels.
Screen TakeScreenshot(const std::filesystem::path& file);

// The places where the screen shows the `width` × `height` picture `bgra` (B, G, R, A, top row
// first; alpha ignored) pixel for pixel.
std::vector<Rectangle> FindPicture(const Screen& screen, const std::vector<std::uint8_t>& bgra, int width,
                                   int height);

// The places of solid `width` × `height` blocks of `colour` with no more of that colour on
// any side: a picture that the program drew unscaled.
std::vector<Rectangle> FindSolidBlocks(const Screen& screen, Rgb colour, int width, int height);

}  // namespace winprogram
