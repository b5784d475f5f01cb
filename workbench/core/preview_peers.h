#pragma once
// What the preview talks to: the window that shows its picture and texts, the sound player,
// the number entry and the file tree. The application implements these; tests record them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace workbench {

// A picture as the preview draws it: width × height pixels of B, G, R and an alpha that is
// always 255 (pictures are drawn opaque, whatever alpha their texture holds), top row first.
struct DisplayPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> bgra;

    bool operator==(const DisplayPicture&) const = default;
};

// The preview window and the parts of the main window that the preview writes.
class PreviewDisplay {
public:
    virtual ~PreviewDisplay() = default;
    virtual void SetCaption(const std::string& caption) = 0;  // the main window's title
    virtual void SetStatusText(const std::string& text) = 0;  // status pane 10000 (picture size)
    virtual void SetScrollSize(std::uint32_t width, std::uint32_t height) = 0;
    // What the view paints from now on, at its origin, until the next of these three calls. The
    // display may keep the picture to draw it until then, without copying it; the preview does
    // not change a picture while the display holds it.
    virtual void ShowPicture(std::shared_ptr<const DisplayPicture> picture) = 0;
    virtual void ShowSplash() = 0;  // the splash bitmap 335 (the scroll size is set beforehand)
    virtual void ShowBlank() = 0;   // the erased background only
};

// Number entry dialog 315 ("输入数值", edit 1000 starting at "1").
class NumberPrompt {
public:
    virtual ~NumberPrompt() = default;
    // The text typed when the user pressed OK; nullopt for Cancel.
    virtual std::optional<std::string> AskNumber() = 0;
};

// The file tree's commands that the preview passes on (UM_OPEN_GAME_FOLDER, UM_CHANGE_GAME_PATH).
class TreeRequests {
public:
    virtual ~TreeRequests() = default;
    virtual void OpenGameFolder() = 0;
    virtual void ChangeGamePath() = 0;
};

}  // namespace workbench
