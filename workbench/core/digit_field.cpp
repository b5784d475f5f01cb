#include "workbench/core/digit_field.h"

namespace workbench {
namespace {

// The first byte of a UTF-8 character (every byte but a continuation byte).
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

}  // namespace

DigitField KeepDigits(const std::string& text, std::size_t caret) {
    DigitField kept;
    std::size_t character = 0;
    for (const char byte : text) {
        if (!StartsCharacter(byte)) continue;
        const bool digit = byte >= '0' && byte <= '9';
        if (digit) kept.text += byte;
        if (character < caret && digit) ++kept.caret;
        ++character;
    }
    return kept;
}

}  // namespace workbench
