#include "resources/resource_ids.h"
#include "workbench/core/main_window_texts.h"
#include "workbench/core/resource_selection.h"

namespace workbench {

const char* MainWindowTitle() {
    // A module that passed the parity check carries the title; the built-in one is the fallback.
    const char* title = resources::FindString(ActiveResources(), resources::string::kMainWindowTitle);
    return title != nullptr ? title : kMainWindowTitle;
}

}  // namespace workbench
