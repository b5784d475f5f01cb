#pragma once
// The preview's commands, one entry each: what it runs, when it is enabled from the menus and
// the toolbar, when from its context menu, and whether it runs while the workbench is busy.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "workbench/core/command_rules.h"
#include "workbench/core/quarnel_view_core.h"
#include "workbench/core/view_messages.h"

namespace workbench {

struct PreviewCommand {
    std::uint32_t command;
    std::optional<ViewMessage> message;  // the message it sends to the tree, when it does
    void (CQuarnelView::*run)();         // null: nothing handles it
    Rule rule;                           // in the menus and the toolbar
    std::optional<Rule> contextRule;     // in context menu 119; none: not an item of it
    WhenBusy busy;
};

std::span<const PreviewCommand> PreviewCommands();

// Runs the preview's handler of `command`; false when the preview has none. Whether the command
// is enabled is the router's question, asked before.
bool RunPreviewCommand(std::uint32_t command, CQuarnelView& view);

struct MenuItemState {
    std::uint32_t command;
    bool enabled;
};

// Every item of context menu 119 with whether it is enabled now.
std::vector<MenuItemState> ContextMenuStates();

}  // namespace workbench
