#pragma once
// The texts the preview writes: the main window's caption and the picture-size pane.
#include <array>
#include <cstdint>
#include <string>

#include "engine/pack_tree.h"

namespace workbench {

struct CaptionNumbers {
    std::uint32_t pack = 0;
    std::uint32_t packCount = 0;
    std::uint32_t frame = 0;
    std::uint32_t frameCount = 0;
};

// Path entries 0, 1 and 2 of the frame's locator, "%.4X" each (12 hex digits).
std::string DebugCode(const engine::PackLocator& frame);

// "Quarnel:    数据包 %d/%d  帧 %d/%d", with "    调试码 %s" when `debugCode` is given
// (the LOGOUT option), both through Translate.
std::string FormatCaption(const CaptionNumbers& numbers, const std::string* debugCode);

// "图片大小:  %d X %d" through Translate.
std::string FormatPictureSize(std::uint32_t width, std::uint32_t height);

// The pane's notices instead of a size: a sound shown, a frame that could not be shown.
std::string SoundNoticeText();
std::string PictureFailedText();

// Every text the picture-size pane can show at its widest (the largest texture side), in the
// current language, for the pane to be made wide enough.
std::array<std::string, 3> WidestPictureSizePaneTexts();

}  // namespace workbench
