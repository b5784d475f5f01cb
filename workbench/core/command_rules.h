#pragma once
// When a command may run. The pane that is active decides first, as the preview and the tree
// each have their own rules for some commands; the main frame's rules apply to the rest.
#include <cstdint>
#include <optional>

namespace workbench {

enum class Pane { Tree, Preview };

bool CommandEnabled(std::uint32_t command, Pane active);

// The check mark of a command that has one (the two language commands), else nullopt.
std::optional<bool> CommandChecked(std::uint32_t command);

}  // namespace workbench
