#pragma once
// The parts of the built-in Chinese set.
#include "resources/resource_model.h"

namespace resources::zhs {

std::span<const MenuDef> Menus();
std::span<const AcceleratorTableDef> AcceleratorTables();
std::span<const DialogDef> Dialogs();
std::span<const StringDef> Strings();
std::span<const ImageDef> Images();

}  // namespace resources::zhs
