/*
 * Maps command numbers to toolkit ids and back, shifting the range 32768 to 49151 down by kShift
 * and passing smaller numbers through unchanged.
 */
#include "workbench/ui/toolkit_ids.h"

#include <wx/defs.h>

#include "resources/resource_ids.h"

namespace workbench {
namespace {

// Above the toolkit's own reserved range (4999 to 5999) and below 32768.
constexpr std::uint32_t kShift = 16384;

}  // namespace

int ToolkitIdFor(std::uint32_t command) {
    if (command == resources::command::kAbout) return wxID_ABOUT;
    if (command == resources::command::kExit) return wxID_EXIT;
    // For example command 32771 becomes 16387; CommandForToolkitId adds 16384 back.
    if (command >= 32768 && command <= 49151) return static_cast<int>(command - kShift);
    return static_cast<int>(command);
}

std::optional<std::uint32_t> CommandForToolkitId(int toolkitId) {
    if (toolkitId == wxID_ABOUT) return resources::command::kAbout;
    if (toolkitId == wxID_EXIT) return resources::command::kExit;
    if (toolkitId >= 16384 && toolkitId <= 32767) return static_cast<std::uint32_t>(toolkitId) + kShift;
    if (toolkitId > 0 && toolkitId < 16384) return static_cast<std::uint32_t>(toolkitId);
    // Zero, negative ids and ids above 32767 name no command.
    return std::nullopt;
}

}  // namespace workbench
