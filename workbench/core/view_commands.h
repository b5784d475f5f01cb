#pragma once
// The commands the preview carries out, by command number, for the router to run.
#include <cstdint>
#include <span>

#include "workbench/core/quarnel_view_core.h"

namespace workbench {

struct PreviewCommand {
    std::uint32_t command;
    void (CQuarnelView::*run)();
};

// Every command with a handler in the preview (the context menu's items among them).
std::span<const PreviewCommand> PreviewCommands();

// Runs the preview's handler of `command`; false when the preview has none. Whether the command
// is enabled is the router's question, asked before.
bool RunPreviewCommand(std::uint32_t command, CQuarnelView& view);

}  // namespace workbench
