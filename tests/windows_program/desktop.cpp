/*
 * Drives an X desktop for tests by running xprop, wmctrl, xwininfo, xdotool and ImageMagick's
 * import and convert, then parsing their text output. Windows are named by the hexadecimal ids
 * that wmctrl lists. The finders poll that list through WaitUntil until a window appears or goes,
 * and Activate and the key and click helpers then act on it. Screenshots are read back as RGB
 * pixels so tests can search them for a picture or a solid block.
 */
#include "desktop.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "host_commands.h"

namespace winprogram {
namespace {

// xprop prints a text property as NAME = "text", with backslashes before quotes and backslashes.
std::string QuotedValue(const std::string& line) {
    // Takes the text between the first quote and the next unescaped one, keeping the character
    // after each backslash: `N = "say \"hi\""` gives `say "hi"`. A line with no quote gives an
    // empty string.
    const std::size_t open = line.find('"');
    std::string value;
    if (open == std::string::npos) return value;
    for (std::size_t i = open + 1; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            value += line[++i];
        } else if (line[i] == '"') {
            break;
        } else {
            value += line[i];
        }
    }
    return value;
}

int NumberAfter(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) throw std::runtime_error("xwininfo gave no \"" + label + "\": " + text);
    // stoi skips the spaces after the label and throws when no number follows: "Width: 640" gives
    // 640.
    return std::stoi(text.substr(at + label.size()));
}

}  // namespace

std::string WindowTitle(const std::string& id) {
    const CommandResult result = RunCommand({"xprop", "-id", id, "-notype", "_NET_WM_NAME"});
    // A window that lacks the property, or one gone before xprop ran, gets an empty title.
    return result.exitCode == 0 ? QuotedValue(result.output) : std::string{};
}

std::vector<TopWindow> TopWindows() {
    std::vector<TopWindow> windows;
    const CommandResult listed = RunCommand({"wmctrl", "-l"});
    if (listed.exitCode != 0) return windows;
    std::istringstream lines(listed.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        TopWindow window;
        // Only lines whose first word starts with 0x count as windows. Each title comes from its
        // own xprop call.
        if (!(words >> window.id) || window.id.rfind("0x", 0) != 0) continue;
        window.title = WindowTitle(window.id);
        windows.push_back(window);
    }
    return windows;
}

// Titles must match exactly, and when several windows share a title, the first in wmctrl's order
// wins.
std::optional<TopWindow> FindWindowTitled(const std::string& title) {
    for (const TopWindow& window : TopWindows())
        if (window.title == title) return window;
    return std::nullopt;
}

Rectangle WindowArea(const std::string& id) {
    const std::string info = RunOrThrow({"xwininfo", "-id", id});
    return {NumberAfter(info, "Absolute upper-left X:"), NumberAfter(info, "Absolute upper-left Y:"),
            NumberAfter(info, "Width:"), NumberAfter(info, "Height:")};
}

// The condition is checked before any sleep, so one already true returns at once. Past the limit,
// the function throws with the wait in whole seconds.
void WaitUntil(const std::function<bool()>& done, const std::string& what, std::chrono::milliseconds limit) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        const auto waited = std::chrono::steady_clock::now() - start;
        if (waited > limit)
            throw std::runtime_error(
                "waited " + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(waited).count()) +
                " s for " + what);
        std::this_thread::sleep_for(100ms);  // the pace of polling, not a wait for a state
    }
}

std::string WaitForWindowTitled(const std::string& title, std::chrono::milliseconds limit) {
    std::string id;
    WaitUntil(
        [&] {
            // The id is captured here because only a bool leaves the condition.
            const std::optional<TopWindow> window = FindWindowTitled(title);
            if (window) id = window->id;
            return window.has_value();
        },
        "a window titled \"" + title + "\"", limit);
    return id;
}

void WaitUntilGone(const std::string& id, const std::string& what) {
    WaitUntil(
        [&] {
            for (const TopWindow& window : TopWindows())
                if (window.id == id) return false;
            return true;
        },
        what + " to close");
}

std::string WaitForOtherWindow(const std::string& besides, const std::string& what) {
    return WaitForWindowBesides({besides}, what);
}

std::string WaitForWindowBesides(const std::vector<std::string>& besides, const std::string& what) {
    std::string id;
    WaitUntil(
        [&] {
            for (const TopWindow& window : TopWindows()) {
                // The first listed window not in `besides` is taken, so with two new windows open
                // the choice follows wmctrl's order.
                if (std::find(besides.begin(), besides.end(), window.id) == besides.end()) {
                    id = window.id;
                    return true;
                }
            }
            return false;
        },
        what);
    return id;
}

void AnswerFileDialog(const std::string& besides, const std::string& path) {
    const std::string dialog = WaitForOtherWindow(besides, "the file dialog");
    Activate(dialog);
    // The name field has the focus when the dialog opens.
    TypeText(path);
    PressKeys({"Return"});
    WaitUntilGone(dialog, "the file dialog");
}

void Activate(const std::string& id) {
    // wmctrl ids are hexadecimal with 0x, which base 16 accepts, and xdotool prints the active
    // window in decimal, so both are compared as numbers.
    const unsigned long wanted = std::stoul(id, nullptr, 16);
    WaitUntil(
        [&] {
            // The activation request is repeated on each poll until xdotool reports the window,
            // for up to 20 s.
            RunCommand({"wmctrl", "-i", "-a", id});
            const CommandResult active = RunCommand({"xdotool", "getactivewindow"});
            return active.exitCode == 0 && std::strtoul(active.output.c_str(), nullptr, 10) == wanted;
        },
        "window " + id + " to become the active one", 20s);
}

void PressKeys(const std::vector<std::string>& keys) {
    // --clearmodifiers lifts any held modifier while the keys go in, with 60 ms between keys.
    std::vector<std::string> words{"xdotool", "key", "--clearmodifiers", "--delay", "60"};
    words.insert(words.end(), keys.begin(), keys.end());
    RunOrThrow(words);
}

// The `--` keeps text that starts with a dash from being read as an option.
void TypeText(const std::string& text) { RunOrThrow({"xdotool", "type", "--delay", "15", "--", text}); }

void Click(int x, int y) {
    // Not "mousemove --sync": it waits for a motion that never comes when the pointer is there.
    const std::string place = "x:" + std::to_string(x) + " y:" + std::to_string(y) + " ";
    RunOrThrow({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
    WaitUntil(
        [&] {
            return RunOrThrow({"xdotool", "getmouselocation"}).rfind(place, 0) == 0;
        },
        "the pointer to reach " + place, 10s);
    RunOrThrow({"xdotool", "click", "1"});
}

void ClickInWindow(const std::string& id, double across, double down) {
    const Rectangle area = WindowArea(id);
    // Offsets are fractions of the window's size, truncated: 0.5 across a 301-pixel-wide window
    // lands 150 pixels from its left edge.
    Click(area.x + static_cast<int>(area.width * across), area.y + static_cast<int>(area.height * down));
}

Screen TakeScreenshot(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    // import grabs the whole root window, and convert prints it as 8-bit binary PPM on standard
    // output.
    RunOrThrow({"import", "-window", "root", file.string()});
    const std::string ppm = RunOrThrow({"convert", file.string(), "-depth", "8", "ppm:-"});
    // "P6\n<width> <height>\n255\n" and the RGB bytes.
    std::istringstream header(ppm);
    std::string magic;
    int maximum = 0;
    Screen screen;
    header >> magic >> screen.width >> screen.height >> maximum;
    // tellg stops at the single whitespace byte after the maximum value, so the pixels start one
    // byte later.
    const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
    const std::size_t count = static_cast<std::size_t>(screen.width) * screen.height;
    if (magic != "P6" || maximum != 255 || ppm.size() < start + count * 3)
        throw std::runtime_error("cannot read the screenshot " + file.string());
    screen.pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(ppm[start + i * 3 + k]); };
        screen.pixels[i] = {byte(0), byte(1), byte(2)};
    }
    return screen;
}

std::vector<Rectangle> FindPicture(const Screen& screen, const std::vector<std::uint8_t>& bgra, int width,
                                   int height) {
    const auto wanted = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
        return Rgb{bgra[at + 2], bgra[at + 1], bgra[at]};
    };
    std::vector<Rectangle> places;
    // Every position where the picture fits is tried for an exact match, and overlapping hits are
    // kept.
    for (int y = 0; y + height <= screen.height; ++y) {
        for (int x = 0; x + width <= screen.width; ++x) {
            bool same = true;
            for (int dy = 0; dy < height && same; ++dy)
                for (int dx = 0; dx < width && same; ++dx) same = screen.At(x + dx, y + dy) == wanted(dx, dy);
            if (same) places.push_back({x, y, width, height});
        }
    }
    return places;
}

std::vector<Rectangle> FindSolidBlocks(const Screen& screen, Rgb colour, int width, int height) {
    const auto is = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < screen.width && y < screen.height && screen.At(x, y) == colour;
    };
    std::vector<Rectangle> blocks;
    for (int y = 0; y + height <= screen.height; ++y) {
        for (int x = 0; x + width <= screen.width; ++x) {
            // Only top-left corners are tried, since a start whose left or upper neighbour has the
            // colour lies inside a larger patch.
            if (!is(x, y) || is(x - 1, y) || is(x, y - 1)) continue;
            bool solid = true;
            for (int dy = 0; dy < height && solid; ++dy)
                for (int dx = 0; dx < width && solid; ++dx) solid = is(x + dx, y + dy);
            // The rows and columns just outside must lack the colour, so only blocks of exactly
            // this size count: a 10 x 10 patch searched for 4 x 4 fails at its lower and right
            // edges.
            for (int d = 0; d < width && solid; ++d) solid = !is(x + d, y - 1) && !is(x + d, y + height);
            for (int d = 0; d < height && solid; ++d) solid = !is(x - 1, y + d) && !is(x + width, y + d);
            if (solid) blocks.push_back({x, y, width, height});
        }
    }
    return blocks;
}

}  // namespace winprogram
