/*
 * Maps string ids and command ids to Chinese texts in one constant table, which Strings returns as
 * a span. The window-title entry reuses the header's kMainWindowTitle constant.
 */
#include "resources/table_helpers.h"
#include "resources/zhs/set_zhs.h"

namespace resources::zhs {
namespace {

namespace cmd = command;

// Command ids share the table with plain string ids. Some command texts hold a '\n' that splits
// them into two parts, as kAbout does, and kChangeGamePath ends with an empty second part.
// kDocumentTemplate's fields are separated the same way, with some left empty.
constexpr StringDef kStrings[] = {
    {string::kOleInitFailed, "OLE 初始化失败。请确保 OLE 库是正确的版本。"},
    {string::kMainWindowTitle, kMainWindowTitle},
    {string::kDocumentTemplate, "Quarnel\n\nQuarnel\n\n\nQuarnel.Document\nQuarnel.Document"},
    {string::kContextMenuName, "编辑"},
    {string::kPictureSizePane, "图片大小"},
    {string::kApplicationTitle, "Quarnel"},
    {string::kIdleText, "就绪"},
    {cmd::kAbout, "显示程序信息、版本号和版权信息\n关于"},
    {cmd::kExit, "退出应用程序"},
    {cmd::kOpenGameFolder, "展开游戏图片资源目录"},
    {cmd::kChangeGamePath, "重新设置您的游戏目录\n"},
    {cmd::kNextPack, "浏览下一个数据块"},
    {cmd::kPrevPack, "浏览上一个数据块"},
    {cmd::kFirstPack, "跳至第一个数据块"},
    {cmd::kLastPack, "跳至最后一个数据块"},
    {cmd::kSave, "保存修改到资源文件，只有执行本命令文件才会被真正的修改！"},
    {cmd::kImport, "导入用于修改的图片或其他数据"},
    {cmd::kExport, "导出当前浏览的图片或其他数据"},
    {cmd::kRevert, "撤消选中资源文件的所有修改"},
    {cmd::kGoToPack, "输入数值，转至指定数据块"},
    {cmd::kSwitchMediaFolder, "切换到media目录"},
    {cmd::kBatchImport, "将符合命名规则的多个图片一次性导入到资源包中"},
    {cmd::kBatchExport, "批量导出图片"},
    {cmd::kPrevFrame, "浏览前面一帧"},
    {cmd::kNextFrame, "浏览后面一帧"},
    {cmd::kGoToFrame, "输入数值，转至特定帧"},
    {cmd::kForceImport, "在目前位置强制导入图片"},
    {cmd::kBatchG1lToOgg, "批量将g1l文件转换成ogg格式音乐文件"},
    {cmd::kBatchOggToG1l, "批量将ogg格式音乐文件转换成g1l文件"},
    {cmd::kImportDataBlock, "当前位置导入数据块"},
    {cmd::kExportDataBlock, "当前位置导出数据块"},
};

}  // namespace

std::span<const StringDef> Strings() { return kStrings; }

}  // namespace resources::zhs
