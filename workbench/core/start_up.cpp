#include "workbench/core/start_up.h"

#include "workbench/core/resource_selection.h"
#include "workbench/core/settings.h"
#include "workbench/core/translate.h"
#include "workbench/core/workbench_globals.h"

namespace workbench {

void PrepareStartUp() {
    InstallTranslator();
    LocateSettingsFile();
    if (SettingsSelectEnglish()) {
        g_bEnglish = true;
        // A missing module is no error: the built-in resources stay while Translate gives English.
        UseEnglishResourceModule();
    }
}

}  // namespace workbench
