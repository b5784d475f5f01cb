/*
 * Formats the preview's caption and picture-size texts. Each Chinese format passes through
 * Translate first and is then filled by FormatText. FormatText measures with snprintf and writes
 * into a buffer of that length plus one. Unsigned numbers go through AsInt for the %d conversions.
 */
#include "workbench/core/view_captions.h"

#include <cstdio>
#include <vector>

#include "workbench/core/translate.h"

namespace workbench {
namespace {

// printf into a string; a failed format gives the format text itself.
template <typename... Args>
std::string FormatText(const std::string& format, Args... args) {
    // With a null buffer and size 0, snprintf only counts characters. A negative count returns the
    // translated format unfilled.
    const int length = std::snprintf(nullptr, 0, format.c_str(), args...);
    if (length < 0) return format;
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::snprintf(text.data(), text.size(), format.c_str(), args...);
    // The string is built from the counted length, so the terminator does not become part of it.
    return std::string(text.data(), static_cast<std::size_t>(length));
}

int AsInt(std::uint32_t value) { return static_cast<int>(value); }

}  // namespace

std::string DebugCode(const engine::PackLocator& frame) {
    std::string code;
    // "%.4X" gives at least four upper-case hex digits per level. For example, path {0x1, 0xAB,
    // 0x1234} gives "000100AB1234".
    for (std::size_t level = 0; level < 3; ++level) code += FormatText("%.4X", unsigned{frame.path[level]});
    return code;
}

std::string FormatCaption(const CaptionNumbers& numbers, const std::string* debugCode) {
    if (debugCode != nullptr)
        return FormatText(Translate("Quarnel:    数据包 %d/%d  帧 %d/%d    调试码 %s"), AsInt(numbers.pack),
                          AsInt(numbers.packCount), AsInt(numbers.frame), AsInt(numbers.frameCount),
                          debugCode->c_str());
    return FormatText(Translate("Quarnel:    数据包 %d/%d  帧 %d/%d"), AsInt(numbers.pack),
                      AsInt(numbers.packCount), AsInt(numbers.frame), AsInt(numbers.frameCount));
}

std::string FormatPictureSize(std::uint32_t width, std::uint32_t height) {
    return FormatText(Translate("图片大小:  %d X %d"), AsInt(width), AsInt(height));
}

std::string SoundNoticeText() { return Translate("这是一个声音文件！"); }

std::string PictureFailedText() { return Translate("图像显示失败！"); }

std::array<std::string, 3> WidestPictureSizePaneTexts() {
    // The 32768 side gives "32768 X 32768" in the current language. The pane is sized from these
    // three texts.
    constexpr std::uint32_t kWidestSide = 32768;
    return {FormatPictureSize(kWidestSide, kWidestSide), SoundNoticeText(), PictureFailedText()};
}

}  // namespace workbench
