#pragma once
// The file tree's commands, one entry each: the game-folder commands it runs itself, and the
// ones it passes on to the preview as the preview's messages.
#include <cstdint>
#include <optional>
#include <span>

#include "workbench/core/command_rules.h"
#include "workbench/core/left_view_peers.h"
#include "workbench/core/view_messages.h"

namespace workbench {

class LeftViewCore;

struct TreeCommand {
    std::uint32_t command;
    std::optional<ViewMessage> message;  // the preview's message it is sent as; none: the tree runs it
    void (*run)(LeftViewCore& tree, PreviewRequests& preview);
    Rule rule;
    WhenBusy busy;
};

std::span<const TreeCommand> TreeCommands();

// Runs the tree's entry of `command`; false when the tree has none.
bool RunTreeCommand(std::uint32_t command, LeftViewCore& tree, PreviewRequests& preview);

}  // namespace workbench
