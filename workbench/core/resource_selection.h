#pragma once
// Which resource set the windows are built from: the built-in Chinese one, or the English
// module "LANGDLL_ENU" when English was chosen at start-up and the module matches.
#include <filesystem>

#include "resources/resource_model.h"

namespace workbench {

// Menus, dialogs, strings, toolbar icons and the splash picture come from here.
const resources::ResourceSet& ActiveResources();
// The accelerator table and the sound picture always come from the program.
const resources::ResourceSet& ProgramResources();

// The module's full path: the program folder's "Plugins/LANGDLL_ENU" with this platform's ending.
std::filesystem::path EnglishModulePath();

// Loads the module by its full path and makes it the active set when it matches the built-in
// one. A missing or mismatching module leaves the built-in set, without a message (one line on
// standard error for a mismatch). The module stays loaded to the end.
bool UseEnglishResourceModule();

// Whether the active set came from the module.
bool EnglishModuleLoaded();

// Tests: back to the built-in set; the module is unloaded.
void ResetResourceSelectionForTests();

}  // namespace workbench
