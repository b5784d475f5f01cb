#pragma once
// Texts of the main window that stay the same whatever the language, and its fixed title.
#include "resources/zhs/set_zhs.h"

namespace workbench {

// The fixed main-window title of the built-in set.
inline constexpr const char* kMainWindowTitle = resources::zhs::kMainWindowTitle;
// The fixed main-window title of the resource set in use: the English module carries its own.
const char* MainWindowTitle();

// The community pages of the toolbar and the About box. While an address is empty its link
// does nothing.
inline constexpr char kCommunityHomeAddress[] = "";
inline constexpr char kCommunityModsAddress[] = "";
inline constexpr char kForumAddress[] = "";
inline constexpr char kLatestVersionAddress[] = "";

}  // namespace workbench
