#pragma once
// Texts of the main window that never change with the language.

namespace workbench {

// The fixed main-window title: the game, the program, its version and its makers.
inline constexpr char kMainWindowTitle[] = "GRENVALD 资源修改工具 Quarnel 1.4 by the Quarnel developers";

// The community pages of the toolbar and the About box. While an address is empty its link
// does nothing.
inline constexpr char kCommunityHomeAddress[] = "";
inline constexpr char kCommunityModsAddress[] = "";
inline constexpr char kForumAddress[] = "";
inline constexpr char kLatestVersionAddress[] = "";

}  // namespace workbench
