/*
 * Holds the English dialog templates as constexpr tables. Each ControlDef array lists one dialog's
 * controls, each with an id, a kind, its text, four layout numbers and optional style flags.
 * kDialogs ties every dialog id to its caption, font, sizes, style and control array. Dialogs()
 * hands kDialogs out as a span.
 */
#include "resources/enu/set_enu.h"
#include "resources/table_helpers.h"

namespace resources::enu {
namespace {

using namespace tables;
namespace ctl = control;
using K = ControlKind;

// A digit-only, centred edit paired with OK and Cancel. The ctl::kOk and ctl::kCancel ids recur in
// every dialog here that has such a pair.
constexpr ControlDef kNumberEntry[] = {
    Control(ctl::kNumber, K::Edit, "", 20, 36, 83, 15, kNumberOnly | kCentred),
    Control(ctl::kOk, K::DefaultButton, "OK", 129, 13, 50, 14),
    Control(ctl::kCancel, K::Button, "Cancel", 129, 34, 50, 14),
    Control(ctl::kStatic, K::Static, "Enter a number:", 32, 17, 60, 8),
};

// All labels share ctl::kStatic, so only controls with distinct ids, such as the folder edit, the
// browse button and the four kind radios, can be told apart by id.
constexpr ControlDef kBatchImport[] = {
    Control(ctl::kOk, K::DefaultButton, "OK", 325, 96, 50, 14),
    Control(ctl::kCancel, K::Button, "Cancel", 325, 116, 50, 14),
    Control(ctl::kStatic, K::Static, "Note: the changes are made as soon as you press OK. Keep a backup.", 10,
            121, 241, 8),
    Control(ctl::kStatic, K::Static, "Import rule:", 12, 13, 65, 8),
    Control(
        ctl::kStatic, K::Static,
        "Files in the folder are named by the pack number (8 digits), \"_\" and the frame number (5 digits), "
        "for example 00000100_00001.bmp",
        13, 26, 367, 34),
    Control(ctl::kFolder, K::Edit, "", 10, 97, 230, 12, kScrollsHorizontally),
    Control(ctl::kStatic, K::Static, "Folder to import from:", 10, 84, 100, 8),
    Control(ctl::kBrowseFolder, K::Button, "Browse folder", 244, 96, 74, 14),
    Control(ctl::kKindPictures, K::Radio, "Pictures", 11, 64, 45, 9),
    Control(ctl::kKindSounds, K::Radio, "Sounds", 61, 64, 49, 9),
    Control(ctl::kKindModels, K::Radio, "Model packs", 113, 64, 62, 9),
    Control(ctl::kKindDataBlocks, K::Radio, "Data blocks", 217, 64, 68, 9),
};

// Reuses kBatchImport's folder, browse-folder and kind radio ids, with the kinds in the same
// order. The pack range is two digit-only edits, kRangeStart and kRangeEnd, with a "--" label
// between them.
constexpr ControlDef kBatchExport[] = {
    Control(ctl::kStatic, K::Static, "Packs to export:", 18, 12, 62, 8),
    Control(ctl::kRangeStart, K::Edit, "", 83, 10, 28, 12, kNumberOnly),
    Control(ctl::kStatic, K::Static, "--", 116, 11, 16, 8),
    Control(ctl::kRangeEnd, K::Edit, "", 136, 10, 28, 12, kNumberOnly),
    Control(ctl::kOk, K::DefaultButton, "OK", 297, 7, 50, 14),
    Control(ctl::kCancel, K::Button, "Cancel", 297, 28, 50, 14),
    Control(ctl::kKindPictures, K::Radio, "Pictures", 22, 30, 45, 9),
    Control(ctl::kKindSounds, K::Radio, "Sounds", 73, 30, 43, 9),
    Control(ctl::kKindModels, K::Radio, "Model packs", 120, 30, 60, 9),
    Control(ctl::kKindDataBlocks, K::Radio, "Data blocks", 186, 30, 60, 9),
    Control(ctl::kStatic, K::Static, "Save to:", 19, 48, 31, 8),
    Control(ctl::kFolder, K::Edit, "", 19, 65, 257, 12, kScrollsHorizontally),
    Control(ctl::kBrowseFolder, K::Button, "Browse folder", 286, 64, 66, 14),
};

// "Start" and "Stop" carry the OK and Cancel ids. kProgressText starts empty, and kProgressBar is
// the only control with kBorder.
constexpr ControlDef kProgress[] = {
    Control(ctl::kOk, K::DefaultButton, "Start", 14, 58, 58, 14),
    Control(ctl::kCancel, K::Button, "Stop", 227, 58, 54, 14),
    Control(ctl::kStatic, K::Static, "Progress:", 15, 14, 59, 8),
    Control(ctl::kProgressText, K::Static, "", 59, 14, 228, 12),
    Control(ctl::kProgressBar, K::ProgressBar, "", 15, 34, 266, 16, kBorder),
};

// The notice text is written with four leading spaces. kNoticeText is a second label that starts
// empty.
constexpr ControlDef kRepackNotice[] = {
    Control(
        ctl::kStatic, K::Static,
        "    The changed pictures hold data that must be compressed, so the tool repacks the original file. "
        "This takes a while; please wait until this notice closes by itself.",
        19, 17, 187, 54),
    Control(ctl::kNoticeText, K::Static, "", 21, 54, 183, 25),
};

constexpr ControlDef kAbout[] = {
    Picture(image::kAboutPicture, 14, 14, 21, 20),
    Control(ctl::kStatic, K::Static, "GRENVALD resource modification tool Quarnel 1.4", 44, 14, 188, 8),
    Control(ctl::kStatic, K::Static, "by the Quarnel developers", 44, 28, 188, 8),
    Control(ctl::kForumLink, K::Link, "GRENVALD discussion area", 44, 46, 188, 9),
    Control(ctl::kLatestVersionLink, K::Link, "Latest version of this tool", 44, 60, 188, 9),
    Control(ctl::kOk, K::DefaultButton, "OK", 182, 87, 50, 14),
};

// The About dialog alone uses kAboutFont, 9 in place of 10 and kSystemMenu. The progress and
// repack dialogs are kSystemModal, and the progress dialog has an empty caption.
constexpr DialogDef kDialogs[] = {
    {dialog::kAbout, "About Quarnel", kAboutFont, 9, 239, 108, kSystemMenu, kAbout},
    {dialog::kNumberEntry, "Enter a number", kDialogFont, 10, 204, 63, 0, kNumberEntry},
    {dialog::kBatchImport, "Batch import settings", kDialogFont, 10, 390, 139, 0, kBatchImport},
    {dialog::kBatchExport, "Batch export settings", kDialogFont, 10, 362, 99, 0, kBatchExport},
    {dialog::kProgress, "", kDialogFont, 10, 299, 90, kSystemModal, kProgress},
    {dialog::kRepackNotice, "Repacking", kDialogFont, 10, 223, 95, kSystemModal, kRepackNotice},
};

}  // namespace

// The array converts to a span over all six entries.
std::span<const DialogDef> Dialogs() { return kDialogs; }

}  // namespace resources::enu
