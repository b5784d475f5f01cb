#include "workbench/core/command_router.h"

namespace workbench {

void CommandRouter::SetHandler(std::uint32_t command, Handler handler) {
    m_handlers[command] = std::move(handler);
}

bool CommandRouter::Run(std::uint32_t command) {
    if (!IsEnabled(command)) return false;
    const auto found = m_handlers.find(command);
    // Copied, so that a handler may replace itself while it runs.
    if (found != m_handlers.end() && found->second) {
        const Handler handler = found->second;
        handler();
    }
    return true;
}

}  // namespace workbench
