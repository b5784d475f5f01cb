#pragma once
// The commands of the file tree: the two game-folder commands it runs itself, the sixteen it
// passes on to the preview, and the enable rules of its command map.
#include <cstdint>
#include <optional>
#include <span>

#include "workbench/core/left_view_peers.h"

namespace workbench {

inline constexpr std::uint32_t kOpenGameFolderCommand = 32773;
inline constexpr std::uint32_t kChangeGamePathCommand = 32776;

struct ForwardedCommand {
    std::uint32_t command;
    std::uint16_t message;  // the preview's message number, UM_PREV_PACK and so on
    void (PreviewRequests::*send)();
};

std::span<const ForwardedCommand> ForwardedCommands();

// Sends the preview the message of `command`; false when the tree does not forward it.
bool ForwardToPreview(std::uint32_t command, PreviewRequests& preview);

struct CommandFlags {
    bool fileOpen = false;   // g_bFileOpen
    bool frameCmds = false;  // g_bFrameCmds
    bool canSave = false;    // g_bCanSave
    bool canRevert = false;  // g_bCanRevert
};

// Whether the tree enables `command` while it is the active pane; none when the tree has no
// rule for it and the main frame's applies.
std::optional<bool> TreeCommandEnabled(std::uint32_t command, const CommandFlags& flags);

}  // namespace workbench
