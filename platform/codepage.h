#pragma once
// Conversion between UTF-8 and the Chinese code page 936 (GBK), for file names and texts that
// outside libraries or files carry in that code page.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// nullopt when the text is not valid UTF-8 or holds a character the code page lacks.
std::optional<std::string> Utf8ToCp936(std::string_view utf8);
std::optional<std::string> Cp936ToUtf8(std::string_view cp936);

}  // namespace platform
