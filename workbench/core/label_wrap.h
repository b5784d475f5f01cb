#pragma once
// Line breaking of a dialog's static texts, so that every line of a label fits its control.
#include <functional>
#include <string>
#include <string_view>

namespace workbench {

// The width of a piece of text, in the units of the width it must fit.
using TextWidth = std::function<int(std::string_view text)>;

// `text` (UTF-8) with line breaks put in so that no line is wider than `width`: at blanks, and
// between two Chinese characters, which stand without blanks between them (but never before a
// closing mark such as "，" nor after an opening one such as "“"). Existing line breaks and the
// blanks that begin the text stay; a word wider than `width` stands on a line of its own.
std::string WrapLabel(std::string_view text, int width, const TextWidth& measure);

}  // namespace workbench
