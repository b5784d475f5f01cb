#pragma once
// The settings file "Quarnel.ini" in the program folder: its keys, their defaults and the
// operations that read and write them.
#include <string>

namespace workbench {

inline constexpr char kSettingsFileName[] = "Quarnel.ini";

namespace settings {
inline constexpr char kLanguageSection[] = "LANGUAGE";
inline constexpr char kSelectKey[] = "Select";
inline constexpr char kChinese[] = "1";
inline constexpr char kEnglish[] = "2";
inline constexpr char kGamePathSection[] = "GamePath";
inline constexpr char kGamePathKey[] = "PATH_Zerv";
inline constexpr char kToolsetSection[] = "TOOLSET";
inline constexpr char kLogOutKey[] = "LOGOUT";
inline constexpr char kImportModeKey[] = "ImportMode";
inline constexpr char kPackModeKey[] = "PackMode";
}  // namespace settings

// Sets g_strIniPath to the program folder + "Quarnel.ini".
void LocateSettingsFile();

// Whether [LANGUAGE] "Select" is exactly "2" (missing key or file: Chinese).
bool SettingsSelectEnglish();

// What the Open command reads, only while the settings file exists: the stored game folder
// (empty when none) and the [TOOLSET] options, which an exact "1" raises and nothing lowers.
std::string ReadOpenCommandSettings();

// Stores the game folder as it was obtained; false when the file cannot be written.
bool StoreGamePath(const std::string& folder);

// Stores the language choice ("1" or "2"); false when the file cannot be written.
bool StoreLanguageSelect(const char* value);

}  // namespace workbench
