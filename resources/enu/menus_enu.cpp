/*
 * Defines the English main and context menus as constexpr tables of items, separators and popups.
 * A '&' marks each mnemonic, and a tab comes before any shortcut text. Menus() returns both menu
 * definitions as a span.
 */
#include "resources/enu/set_enu.h"
#include "resources/table_helpers.h"

namespace resources::enu {
namespace {

using namespace tables;
namespace cmd = command;

// The separators set Open, Change game path and Exit apart in three groups.
constexpr MenuEntry kFile[] = {
    Item(cmd::kOpenGameFolder, "&Open\tCtrl+O"),
    Separator(),
    Item(cmd::kChangeGamePath, "&Change game path"),
    Separator(),
    Item(cmd::kExit, "E&xit"),
};

// The context menu's browse popup; its first thirteen entries are the main menu's. No two
// entries of a popup share a mnemonic.
constexpr MenuEntry kBrowseWithBlockCommands[] = {
    Item(cmd::kImport, "&Import\tCtrl+I"),
    Item(cmd::kExport, "&Export\tCtrl+E"),
    Item(cmd::kSave, "&Save\tCtrl+S"),
    Item(cmd::kRevert, "&Revert\tCtrl+R"),
    Separator(),
    Item(cmd::kPrevPack, "&Previous pack\tCtrl+Z"),
    Item(cmd::kNextPack, "&Next pack\tCtrl+X"),
    Item(cmd::kFirstPack, "&First pack\tCtrl+Home"),
    Item(cmd::kLastPack, "&Last pack\tCtrl+End"),
    Item(cmd::kGoToPack, "&Go to pack...\tCtrl+P"),
    Item(cmd::kPrevFrame, "Pre&vious frame\tCtrl+C"),
    Item(cmd::kNextFrame, "Nex&t frame\tCtrl+V"),
    Item(cmd::kGoToFrame, "Go to fra&me...\tCtrl+L"),
    Separator(),
    Item(cmd::kForceImport, "For&ce import"),
    Item(cmd::kImportDataBlock, "Import &data block"),
    Item(cmd::kExportDataBlock, "Export data &block"),
};
// The 13 entries are Import, Export, Save, Revert, a separator, four pack moves, Go to pack and
// three frame moves. The view popup therefore stops before the last separator, and force import
// and the two data block commands appear only in the context menu.
constexpr std::span<const MenuEntry> kBrowse = std::span(kBrowseWithBlockCommands).first(13);

// The four batch commands, each with its own mnemonic: i, e, g and o.
constexpr MenuEntry kBatch[] = {
    Item(cmd::kBatchImport, "Batch &import..."),
    Item(cmd::kBatchExport, "Batch &export..."),
    Item(cmd::kBatchG1lToOgg, "Batch &g1l->ogg"),
    Item(cmd::kBatchOggToG1l, "Batch &ogg->g1l"),
};

// These entries start with '*' and carry no '&' mnemonic; the Language popup title below starts
// with '*' too.
constexpr MenuEntry kLanguage[] = {
    Item(cmd::kLanguageChinese, "*简体中文"),
    Item(cmd::kLanguageEnglish, "*English"),
};

constexpr MenuEntry kHelp[] = {Item(cmd::kAbout, "&About Quarnel...")};

// The five top-level popups in their display order. View shows kBrowse, the 13-entry prefix.
constexpr MenuEntry kMainPopups[] = {
    Popup("&File", kFile),          Popup("&View", kBrowse), Popup("&Batch", kBatch),
    Popup("*&Language", kLanguage), Popup("&Help", kHelp),
};

// The context menu has a single popup holding the full list, block commands included.
constexpr MenuEntry kContextPopups[] = {Popup("&View", kBrowseWithBlockCommands)};

// Each menu id is paired with its popup table.
constexpr MenuDef kMenus[] = {{menu::kMain, kMainPopups}, {menu::kContext, kContextPopups}};

}  // namespace

std::span<const MenuDef> Menus() { return kMenus; }

}  // namespace resources::enu
