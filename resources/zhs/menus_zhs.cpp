/*
 * Declares the Chinese menu bars and accelerator keys as constexpr tables built with the table
 * helpers. Each popup is a span over an entry array, and the main browse popup is a view of the
 * first part of the context popup's array, so both show the same labels. Menus and
 * AcceleratorTables return spans over these static arrays, which live for the whole program.
 */
#include "resources/table_helpers.h"
#include "resources/zhs/set_zhs.h"

namespace resources::zhs {
namespace {

using namespace tables;
namespace cmd = command;

constexpr MenuEntry kFile[] = {
    Item(cmd::kOpenGameFolder, "打开(&O)\tCtrl+O"),
    Separator(),
    Item(cmd::kChangeGamePath, "更改游戏路径"),
    Separator(),
    Item(cmd::kExit, "退出(&X)"),
};

// The context menu's browse popup; its first thirteen entries are the main menu's.
constexpr MenuEntry kBrowseWithBlockCommands[] = {
    Item(cmd::kImport, "导入(&I)\tCtrl+I"),
    Item(cmd::kExport, "导出(&E)\tCtrl+E"),
    Item(cmd::kSave, "保存(&S)\tCtrl+S"),
    Item(cmd::kRevert, "还原(&R)\tCtrl+R"),
    Separator(),
    Item(cmd::kPrevPack, "上一个数据块(&Z)\tCtrl+Z"),
    Item(cmd::kNextPack, "下一个数据块(&X)\tCtrl+X"),
    Item(cmd::kFirstPack, "第一个数据块(&Home)\tCtrl+Home"),
    Item(cmd::kLastPack, "最后一个数据块(&End)\tCtrl+End"),
    Item(cmd::kGoToPack, "转到数据块...(&P)\tCtrl+P"),
    Item(cmd::kPrevFrame, "前一帧(&C)\tCtrl+C"),
    Item(cmd::kNextFrame, "下一帧(&V)\tCtrl+V"),
    Item(cmd::kGoToFrame, "转到帧...(&L)\tCtrl+L"),
    Separator(),
    Item(cmd::kForceImport, "强制导入"),
    Item(cmd::kImportDataBlock, "导入数据块"),
    Item(cmd::kExportDataBlock, "导出数据块"),
};
// first(13) stops at the go-to-frame item. It leaves out the separator and the three block
// commands, which only the context menu shows. An item added above them means changing the count.
constexpr std::span<const MenuEntry> kBrowse = std::span(kBrowseWithBlockCommands).first(13);

constexpr MenuEntry kBatch[] = {
    Item(cmd::kBatchImport, "批量导入..."),
    Item(cmd::kBatchExport, "批量导出..."),
    Item(cmd::kBatchG1lToOgg, "批量 g1l->ogg"),
    Item(cmd::kBatchOggToG1l, "批量 ogg->g1l"),
};

constexpr MenuEntry kLanguage[] = {
    Item(cmd::kLanguageChinese, "*简体中文"),
    Item(cmd::kLanguageEnglish, "*English"),
};

constexpr MenuEntry kHelp[] = {Item(cmd::kAbout, "关于 Quarnel(&A)...")};

constexpr MenuEntry kMainPopups[] = {
    Popup("文件(&F)", kFile),  Popup("浏览(&V)", kBrowse),
    Popup("批量(&B)", kBatch), Popup("*语言(Language)(&L)", kLanguage),
    Popup("帮助(&H)", kHelp),
};

constexpr MenuEntry kContextPopups[] = {Popup("浏览(&V)", kBrowseWithBlockCommands)};

// Each menu id is paired with its popups: five for the main bar, one for the context menu.
constexpr MenuDef kMenus[] = {{menu::kMain, kMainPopups}, {menu::kContext, kContextPopups}};

// Each key matches the shortcut named after the tab in its item's label, e.g. 'Z' with 上一个数据块 and
// kKeyHome with 第一个数据块.
constexpr AccelDef kAccelerators[] = {
    {'O', cmd::kOpenGameFolder}, {'I', cmd::kImport},   {'E', cmd::kExport},    {'S', cmd::kSave},
    {'R', cmd::kRevert},         {'Z', cmd::kPrevPack}, {'X', cmd::kNextPack},  {kKeyHome, cmd::kFirstPack},
    {kKeyEnd, cmd::kLastPack},   {'P', cmd::kGoToPack}, {'C', cmd::kPrevFrame}, {'V', cmd::kNextFrame},
    {'L', cmd::kGoToFrame},
};

constexpr AcceleratorTableDef kAcceleratorTables[] = {{kAcceleratorTable, kAccelerators}};

}  // namespace

std::span<const MenuDef> Menus() { return kMenus; }
std::span<const AcceleratorTableDef> AcceleratorTables() { return kAcceleratorTables; }

}  // namespace resources::zhs
