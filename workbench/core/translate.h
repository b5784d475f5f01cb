#pragma once
// Interface texts built in code pass through Translate: while English is selected it gives the
// text's entry in "Plugins/langeng.json", otherwise the text itself.
#include <filesystem>
#include <string>
#include <string_view>

#include "workbench/core/lang_table.h"

namespace workbench {

extern CLangTable g_langTable;

std::string Translate(std::string_view text);

// Makes Translate the translator of the content layer's texts too.
void InstallTranslator();

// The text table's place: the program folder's "Plugins/langeng.json".
std::filesystem::path LangTablePath();

// Tests: an empty table, and the warnings of this run forgotten.
void ResetTranslationForTests();

}  // namespace workbench
