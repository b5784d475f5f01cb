/*
 * Holds the numbers under which each command, control and resource is looked up. Each group is its
 * own number space. A lookup compares a number only against records of one kind, so the same
 * number can serve several kinds: 128 is the main menu, the accelerator table, a string and the
 * application icon.
 */
#pragma once
// The numbers by which commands, controls and resources are addressed. Files and peers know
// them by these numbers, so they never change.
#include <cstdint>

namespace resources {

namespace command {
// Command numbers are listed by purpose, not in numeric order.
inline constexpr std::uint32_t kOpenGameFolder = 32773;
inline constexpr std::uint32_t kToolbarButton = 32772;
inline constexpr std::uint32_t kChangeGamePath = 32776;
inline constexpr std::uint32_t kNextPack = 32777;
inline constexpr std::uint32_t kPrevPack = 32780;
inline constexpr std::uint32_t kFirstPack = 32783;
inline constexpr std::uint32_t kLastPack = 32784;
inline constexpr std::uint32_t kSave = 32789;
inline constexpr std::uint32_t kImport = 32790;
inline constexpr std::uint32_t kExport = 32792;
inline constexpr std::uint32_t kRevert = 32795;
inline constexpr std::uint32_t kGoToPack = 32797;
inline constexpr std::uint32_t kSwitchMediaFolder = 32801;
inline constexpr std::uint32_t kBatchImport = 32802;
inline constexpr std::uint32_t kBatchExport = 32803;
inline constexpr std::uint32_t kPrevFrame = 32808;
inline constexpr std::uint32_t kNextFrame = 32809;
inline constexpr std::uint32_t kGoToFrame = 32811;
inline constexpr std::uint32_t kForceImport = 32815;
inline constexpr std::uint32_t kBatchG1lToOgg = 32817;
inline constexpr std::uint32_t kBatchOggToG1l = 32818;
inline constexpr std::uint32_t kImportDataBlock = 32823;
inline constexpr std::uint32_t kExportDataBlock = 32824;
inline constexpr std::uint32_t kLanguageChinese = 32827;
inline constexpr std::uint32_t kLanguageEnglish = 32828;
// These two commands sit far below the 327xx range, and the three after them far above it.
inline constexpr std::uint32_t kCommunityHome = 6400;
inline constexpr std::uint32_t kCommunityMods = 6401;
inline constexpr std::uint32_t kNewDocument = 57600;
inline constexpr std::uint32_t kAbout = 57664;
inline constexpr std::uint32_t kExit = 57665;
}  // namespace command

namespace menu {
inline constexpr std::uint32_t kMain = 128;
// The context menu's number is lower than the main menu's. Only the id is compared, so the order
// of numbers does not matter.
inline constexpr std::uint32_t kContext = 119;
}  // namespace menu

inline constexpr std::uint32_t kAcceleratorTable = 128;

namespace dialog {
inline constexpr std::uint32_t kAbout = 100;
inline constexpr std::uint32_t kNumberEntry = 315;
inline constexpr std::uint32_t kBatchImport = 330;
inline constexpr std::uint32_t kBatchExport = 332;
inline constexpr std::uint32_t kProgress = 333;
inline constexpr std::uint32_t kRepackNotice = 334;
}  // namespace dialog

namespace control {
// Shared by every control that is never addressed, such as the labels and the picture that the
// Picture helper builds, so those controls cannot be told apart by id.
inline constexpr std::int32_t kStatic = -1;
// 1 and 2 are the standard Windows numbers of the OK and Cancel buttons.
inline constexpr std::int32_t kOk = 1;
inline constexpr std::int32_t kCancel = 2;
inline constexpr std::int32_t kNumber = 1000;
// These are the edits for the first and last pack in the batch export dialog.
inline constexpr std::int32_t kRangeStart = 1002;
inline constexpr std::int32_t kRangeEnd = 1003;
// Used in both batch dialogs, for the folder edit and its browse button respectively.
inline constexpr std::int32_t kFolder = 1009;
inline constexpr std::int32_t kBrowseFolder = 1010;
inline constexpr std::int32_t kProgressBar = 1011;
inline constexpr std::int32_t kProgressText = 1012;
inline constexpr std::int32_t kNoticeText = 1013;
inline constexpr std::int32_t kForumLink = 1014;
inline constexpr std::int32_t kLatestVersionLink = 1015;
inline constexpr std::int32_t kKindPictures = 1015;
inline constexpr std::int32_t kKindSounds = 1016;
inline constexpr std::int32_t kKindDataBlocks = 1017;
inline constexpr std::int32_t kKindModels = 1018;
}  // namespace control

namespace string {
inline constexpr std::uint32_t kOleInitFailed = 100;
inline constexpr std::uint32_t kMainWindowTitle = 101;  // the fixed caption of the main window
inline constexpr std::uint32_t kDocumentTemplate = 128;
inline constexpr std::uint32_t kContextMenuName = 306;
// Shares its number with pane::kPictureSize.
inline constexpr std::uint32_t kPictureSizePane = 10000;
inline constexpr std::uint32_t kApplicationTitle = 57344;
inline constexpr std::uint32_t kIdleText = 57345;
}  // namespace string

namespace pane {
inline constexpr std::uint32_t kPictureSize = 10000;
inline constexpr std::uint32_t kSpare = 10001;
}  // namespace pane

namespace image {
inline constexpr std::uint32_t kApplicationIcon = 128;
inline constexpr std::uint32_t kSplash = 335;
inline constexpr std::uint32_t kAboutPicture = 338;
inline constexpr std::uint32_t kSoundPicture = 344;  // the raw "DATA" resource
inline constexpr std::uint32_t kFirstToolbarIcon = 347;
}  // namespace image

}  // namespace resources
