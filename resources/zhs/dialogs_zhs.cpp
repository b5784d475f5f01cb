/*
 * Defines the Chinese set's dialogs. Each dialog has a table of controls, and kDialogs binds each
 * table to its dialog id, title, font, point size, size in dialog units and style. Dialogs() hands
 * the tables out. When this is the built-in set, ResourceSetMismatch compares a language set's
 * controls with these one position at a time, on id, kind, flags and image. A translation must
 * therefore keep the same controls in the same order.
 */
#include "resources/table_helpers.h"
#include "resources/zhs/set_zhs.h"

namespace resources::zhs {
namespace {

using namespace tables;
namespace ctl = control;
using K = ControlKind;

// The edit accepts digits only and centres them. OK is the default button, so pressing Enter
// confirms.
constexpr ControlDef kNumberEntry[] = {
    Control(ctl::kNumber, K::Edit, "", 20, 36, 83, 15, kNumberOnly | kCentred),
    Control(ctl::kOk, K::DefaultButton, "确定", 129, 13, 50, 14),
    Control(ctl::kCancel, K::Button, "取消", 129, 34, 50, 14),
    Control(ctl::kStatic, K::Static, "请输入数值：", 32, 17, 60, 8),
};

// The four kind radios share one row. The parity check sees their order in this table, not their x
// positions, so models come before data blocks here.
constexpr ControlDef kBatchImport[] = {
    Control(ctl::kOk, K::DefaultButton, "确定", 325, 96, 50, 14),
    Control(ctl::kCancel, K::Button, "取消", 325, 116, 50, 14),
    Control(ctl::kStatic, K::Static, "注意：本功能会在点击确定按钮后立即执行修改，请注意备份。", 10, 121, 241,
            8),
    Control(ctl::kStatic, K::Static, "导入规则：", 12, 13, 65, 8),
    Control(ctl::kStatic, K::Static,
            "文件夹中的文件命名，前8个数是数据块的序号，加上“_”后的后面5个数为帧数，如00000100_00001.bmp", 13,
            26, 367, 34),
    Control(ctl::kFolder, K::Edit, "", 10, 97, 230, 12, kScrollsHorizontally),
    Control(ctl::kStatic, K::Static, "导入文件的路径：", 10, 84, 60, 8),
    Control(ctl::kBrowseFolder, K::Button, "浏览文件夹", 244, 96, 74, 14),
    Control(ctl::kKindPictures, K::Radio, "图片", 11, 64, 45, 9),
    Control(ctl::kKindSounds, K::Radio, "声音", 61, 64, 49, 9),
    Control(ctl::kKindModels, K::Radio, "模型包", 113, 64, 62, 9),
    Control(ctl::kKindDataBlocks, K::Radio, "数据块", 217, 64, 68, 9),
};

// Two digit-only edits set the first and last pack of the range to export.
constexpr ControlDef kBatchExport[] = {
    Control(ctl::kStatic, K::Static, "导出数据包范围:", 18, 12, 57, 8),
    Control(ctl::kRangeStart, K::Edit, "", 83, 10, 28, 12, kNumberOnly),
    Control(ctl::kStatic, K::Static, "——", 116, 11, 16, 8),
    Control(ctl::kRangeEnd, K::Edit, "", 136, 10, 28, 12, kNumberOnly),
    Control(ctl::kOk, K::DefaultButton, "确定", 297, 7, 50, 14),
    Control(ctl::kCancel, K::Button, "取消", 297, 28, 50, 14),
    Control(ctl::kKindPictures, K::Radio, "图片", 22, 30, 42, 9),
    Control(ctl::kKindSounds, K::Radio, "声音", 73, 30, 43, 9),
    Control(ctl::kKindModels, K::Radio, "模型包", 120, 30, 47, 9),
    Control(ctl::kKindDataBlocks, K::Radio, "数据块", 181, 30, 54, 9),
    Control(ctl::kStatic, K::Static, "保存到：", 19, 48, 31, 8),
    Control(ctl::kFolder, K::Edit, "", 19, 65, 257, 12, kScrollsHorizontally),
    Control(ctl::kBrowseFolder, K::Button, "浏览文件夹", 286, 64, 66, 14),
};

// OK and Cancel carry the start and abort labels here. kProgressText starts empty.
constexpr ControlDef kProgress[] = {
    Control(ctl::kOk, K::DefaultButton, "开始", 14, 58, 58, 14),
    Control(ctl::kCancel, K::Button, "中止", 227, 58, 54, 14),
    Control(ctl::kStatic, K::Static, "当前进度：", 15, 14, 59, 8),
    Control(ctl::kProgressText, K::Static, "", 59, 14, 228, 12),
    Control(ctl::kProgressBar, K::ProgressBar, "", 15, 34, 266, 16, kBorder),
};

// The leading blanks indent the first line of the notice. kNoticeText starts empty.
constexpr ControlDef kRepackNotice[] = {
    Control(ctl::kStatic, K::Static,
            "    "
            "检测到修改的图片中含有需要压缩的数据，工具将对原文件进行重新打包操作，花费时间较长，请耐心等待本"
            "提示自动消失。",
            19, 17, 187, 54),
    Control(ctl::kNoticeText, K::Static, "", 21, 54, 183, 25),
};

// The picture control shows image::kAboutPicture in an area of 21 by 20 dialog units.
constexpr ControlDef kAbout[] = {
    Picture(image::kAboutPicture, 14, 14, 21, 20),
    Control(ctl::kStatic, K::Static, "GRENVALD 资源修改工具 Quarnel 1.4", 44, 14, 188, 8),
    Control(ctl::kStatic, K::Static, "by the Quarnel developers", 44, 28, 188, 8),
    Control(ctl::kForumLink, K::Link, "GRENVALD 讨论区", 44, 46, 188, 9),
    Control(ctl::kLatestVersionLink, K::Link, "获取本工具的最新版本", 44, 60, 188, 9),
    Control(ctl::kOk, K::DefaultButton, "确定", 182, 87, 50, 14),
};

// Only the About box uses point size 9, the About font and a close box. The progress and repack
// dialogs are system modal, and the progress dialog has an empty title.
constexpr DialogDef kDialogs[] = {
    {dialog::kAbout, "关于 Quarnel", kAboutFont, 9, 239, 108, kSystemMenu, kAbout},
    {dialog::kNumberEntry, "输入数值", kDialogFont, 10, 204, 63, 0, kNumberEntry},
    {dialog::kBatchImport, "批量导入参数设定", kDialogFont, 10, 390, 139, 0, kBatchImport},
    {dialog::kBatchExport, "批量导出参数设定", kDialogFont, 10, 362, 99, 0, kBatchExport},
    {dialog::kProgress, "", kDialogFont, 10, 299, 90, kSystemModal, kProgress},
    {dialog::kRepackNotice, "修改进度", kDialogFont, 10, 223, 95, kSystemModal, kRepackNotice},
};

}  // namespace

// The span views a static array, so it stays valid for the life of the program.
std::span<const DialogDef> Dialogs() { return kDialogs; }

}  // namespace resources::zhs
