#pragma once
// Texts of the content and workbench subsystems pass through Translate. The workbench installs
// its language table here; until then every text is its own translation.
#include <functional>
#include <string>
#include <string_view>

namespace content {

using Translator = std::function<std::string(std::string_view)>;

std::string Translate(std::string_view text);

// Installs the translator used by Translate; an empty one restores the identity.
void SetTranslator(Translator translator);

}  // namespace content
