#pragma once
// The sixteen commands that the file tree passes on to the preview as the preview's messages.
#include <cstdint>
#include <span>

#include "workbench/core/left_view_peers.h"

namespace workbench {

struct ForwardedCommand {
    std::uint32_t command;
    std::uint16_t message;  // the preview's message number, UM_PREV_PACK and so on
    void (PreviewRequests::*send)();
};

std::span<const ForwardedCommand> ForwardedCommands();

// Sends the preview the message of `command`; false when the tree does not forward it.
bool ForwardToPreview(std::uint32_t command, PreviewRequests& preview);

}  // namespace workbench
