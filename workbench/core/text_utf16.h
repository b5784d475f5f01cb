#pragma once
// Conversions between the program's UTF-8 texts and the UTF-16 texts of the language table.
#include <string>
#include <string_view>

namespace workbench {

// Standard decoding; an invalid sequence becomes U+FFFD.
std::u16string Utf16FromUtf8(std::string_view utf8);
// Surrogate pairs are joined; a lone surrogate becomes U+FFFD.
std::string Utf8FromUtf16(std::u16string_view utf16);

// The language table's own decoding of a zero-terminated member text: the lead byte alone
// decides the length (0x80-0x9F and 0xC0-0xDF two bytes, 0xA0-0xAF and 0xE0-0xEF three), and a
// lead byte of 0xB0-0xBF or 0xF0 and up ends the text. A sequence cut off by the terminating
// zero is dropped; nothing past the zero is read.
std::u16string Utf16FromTableText(const char* text);

}  // namespace workbench
