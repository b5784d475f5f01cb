#pragma once
// The texts the preview writes: the main window's caption and the picture-size pane.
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

}  // namespace workbench
