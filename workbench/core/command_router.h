#pragma once
// The one place where menu, toolbar, accelerator and context-menu commands arrive. It knows
// the active pane, refuses what that pane's rules disable and runs the command's handler.
#include <cstdint>
#include <functional>
#include <map>

#include "workbench/core/command_rules.h"

namespace workbench {

class CommandRouter {
  public:
    using Handler = std::function<void()>;

    void SetActivePane(Pane pane) { m_activePane = pane; }
    Pane ActivePane() const { return m_activePane; }

    bool IsEnabled(std::uint32_t command) const { return CommandEnabled(command, m_activePane); }

    // Replaces the command's handler; commands without one do nothing when enabled.
    void SetHandler(std::uint32_t command, Handler handler);

    // Runs the command when it is enabled; false when it was refused.
    bool Run(std::uint32_t command);

  private:
    // The tree has the focus when the window opens.
    Pane m_activePane = Pane::Tree;
    std::map<std::uint32_t, Handler> m_handlers;
};

}  // namespace workbench
