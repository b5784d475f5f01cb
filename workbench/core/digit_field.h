#pragma once
// The rule of the edits that take digits alone (the range fields of the export dialog, the
// number of the go-to dialogs): whatever way a text arrives (typed, pasted, dropped), only its
// digits stay, and the caret stays after the same digits.
#include <cstddef>
#include <string>

namespace workbench {

struct DigitField {
    std::string text;
    std::size_t caret = 0;  // in characters: ASCII digits only, so also in bytes
};

// `text` with everything but ASCII digits removed; `caret` (in characters of `text`) moves back
// by the characters removed before it.
DigitField KeepDigits(const std::string& text, std::size_t caret);

}  // namespace workbench
