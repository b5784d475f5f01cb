#pragma once
// The toolkit's critical messages (GTK's "Gtk-CRITICAL") caught while an instance lives, so that
// a test can fail on them rather than let them scroll past on standard error.
#include <string>
#include <vector>

namespace windowtests {

class ToolkitCriticals {
  public:
    ToolkitCriticals();
    ~ToolkitCriticals();
    ToolkitCriticals(const ToolkitCriticals&) = delete;
    ToolkitCriticals& operator=(const ToolkitCriticals&) = delete;

    // Each as "domain: message", in the order they came; they still reach standard error.
    std::vector<std::string> Messages() const;
};

}  // namespace windowtests
