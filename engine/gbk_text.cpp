/*
 * Converts UTF-8 to code page 936 through the platform converter and refuses results longer than
 * kGbkTextLimit bytes.
 */
#include "engine/gbk_text.h"

#include "platform/codepage.h"

namespace engine {

std::optional<std::string> ToGbkText(std::string_view utf8) {
    std::optional<std::string> converted = platform::Utf8ToCp936(utf8);
    if (!converted || converted->size() > kGbkTextLimit) return std::nullopt;
    return converted;
}

}  // namespace engine
