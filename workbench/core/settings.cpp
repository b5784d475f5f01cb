/*
 * Reads and writes the settings file through the platform profile functions, always at
 * g_strIniPath, so LocateSettingsFile has to run before any of the others. Reading the Open
 * command's options only ever sets globals. A missing or different value leaves them as they were.
 */
#include "workbench/core/settings.h"

#include "platform/folders.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "workbench/core/workbench_globals.h"

namespace workbench {

void LocateSettingsFile() { g_strIniPath = platform::ProgramFolder() / kSettingsFileName; }

bool SettingsSelectEnglish() {
    // A missing key reads as "1". Anything other than exactly "2", such as " 2" or "02", counts as
    // Chinese.
    return platform::ReadProfileString(g_strIniPath, settings::kLanguageSection, settings::kSelectKey,
                                       settings::kChinese) == settings::kEnglish;
}

std::string ReadOpenCommandSettings() {
    // Without the file, the stored path comes back empty and no global changes.
    if (!platform::IsRegularFile(g_strIniPath)) return {};
    std::string gamePath =
        platform::ReadProfileString(g_strIniPath, settings::kGamePathSection, settings::kGamePathKey, "");
    // The "0" default makes a missing key count as off. Only an exact "1" turns an option on.
    const auto raised = [](const char* key) {
        return platform::ReadProfileString(g_strIniPath, settings::kToolsetSection, key, "0") == "1";
    };
    if (raised(settings::kLogOutKey)) g_bLogOut = true;
    if (raised(settings::kImportModeKey)) g_bImportRaw = true;
    // A raised PackMode stores mode 0.
    if (raised(settings::kPackModeKey)) g_nPackMode = 0;
    return gamePath;
}

bool StoreGamePath(const std::string& folder) {
    return platform::WriteProfileString(g_strIniPath, settings::kGamePathSection, settings::kGamePathKey,
                                        folder);
}

bool StoreLanguageSelect(const char* value) {
    return platform::WriteProfileString(g_strIniPath, settings::kLanguageSection, settings::kSelectKey,
                                        value);
}

}  // namespace workbench
