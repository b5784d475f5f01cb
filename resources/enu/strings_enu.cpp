/*
 * Lists the English string table, in which each entry pairs an id from `string` or `command` with
 * its text. Command ids serve directly as string ids, so each menu command has a text of its own
 * here. Strings() hands the whole array out as a span.
 */
#include "resources/enu/set_enu.h"
#include "resources/table_helpers.h"

namespace resources::enu {
namespace {

namespace cmd = command;

constexpr StringDef kStrings[] = {
    {string::kOleInitFailed,
     "OLE initialization failed. Make sure that the OLE libraries are the correct version."},
    {string::kMainWindowTitle, "GRENVALD resource modification tool Quarnel 1.4 by the Quarnel developers"},
    {string::kDocumentTemplate, "Quarnel\n\nQuarnel\n\n\nQuarnel.Document\nQuarnel.Document"},
    {string::kContextMenuName, "Edit"},
    {string::kPictureSizePane, "Picture size"},
    {string::kApplicationTitle, "Quarnel"},
    {string::kIdleText, "Ready"},
    {cmd::kAbout, "Display program information, version number and copyright\nAbout"},
    {cmd::kExit, "Quit the application"},
    {cmd::kOpenGameFolder, "Open the game's resource folder"},
    {cmd::kChangeGamePath, "Choose your game folder again\n"},
    {cmd::kNextPack, "Show the next pack"},
    {cmd::kPrevPack, "Show the previous pack"},
    {cmd::kFirstPack, "Go to the first pack"},
    {cmd::kLastPack, "Go to the last pack"},
    {cmd::kSave, "Save the changes to the resource file; only this command really changes the file!"},
    {cmd::kImport, "Import a picture or other data to change"},
    {cmd::kExport, "Export the picture or other data shown"},
    {cmd::kRevert, "Undo every change of the selected resource file"},
    {cmd::kGoToPack, "Enter a number to go to that pack"},
    {cmd::kSwitchMediaFolder, "Switch to the media folder"},
    {cmd::kBatchImport, "Import many pictures named by the naming rule into the pack at once"},
    {cmd::kBatchExport, "Export pictures in batch"},
    {cmd::kPrevFrame, "Show the previous frame"},
    {cmd::kNextFrame, "Show the next frame"},
    {cmd::kGoToFrame, "Enter a number to go to that frame"},
    {cmd::kForceImport, "Force a picture import at the current position"},
    {cmd::kBatchG1lToOgg, "Convert g1l files to ogg music files in batch"},
    {cmd::kBatchOggToG1l, "Convert ogg music files to g1l files in batch"},
    {cmd::kImportDataBlock, "Import a data block at the current position"},
    {cmd::kExportDataBlock, "Export the data block at the current position"},
};

}  // namespace

// The array converts to a span over every entry.
std::span<const StringDef> Strings() { return kStrings; }

}  // namespace resources::enu
