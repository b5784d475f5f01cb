#pragma once
// The parts of the built-in Chinese set.
#include "resources/resource_model.h"

namespace resources::zhs {

// The fixed main-window title: the game, the program, its version and its makers.
inline constexpr char kMainWindowTitle[] = "GRENVALD 资源修改工具 Quarnel 1.4 by the Quarnel developers";

std::span<const MenuDef> Menus();
std::span<const AcceleratorTableDef> AcceleratorTables();
std::span<const DialogDef> Dialogs();
std::span<const StringDef> Strings();
std::span<const ImageDef> Images();

}  // namespace resources::zhs
