#pragma once
// The parts of the English set that the module "LANGDLL_ENU" hands over.
#include "resources/resource_model.h"

namespace resources::enu {

std::span<const MenuDef> Menus();
std::span<const DialogDef> Dialogs();
std::span<const StringDef> Strings();

}  // namespace resources::enu
