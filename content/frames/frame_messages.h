/*
 * Holds the frame commands' user-facing texts as string_view constants; the failure boxes show
 * them, and the dialog filters pass through Translate.
 */
#pragma once
// The texts of the frame, save and revert commands, shown through content/failure_boxes.h.
#include <string_view>

namespace content {

// Shown both when a node's kind does not fit the command and when the shown frame is neither a
// texture nor a sound.
inline constexpr std::string_view kUnreadableFormatText = "读取当前格式失败！";
inline constexpr std::string_view kPictureSizeMismatchText = "图片大小不相符！\n ";
inline constexpr std::string_view kSidesNotPowersOfTwoText = "图片的宽和高必须是2的幂，该图片没有导入：\n ";
inline constexpr std::string_view kFileUnreadableText = "文件读取失败！\n ";
inline constexpr std::string_view kNotOggText = "请选择ogg格式的声音文件！\n";
inline constexpr std::string_view kExportFailedText = "导出失败！\n ";
// The dialog filters are description and pattern pairs separated by "|" and closed by "||".
inline constexpr std::string_view kPictureOpenFilter = "位图文件(*.bmp;*.png)|*.bmp;*png|所有文件(*.*)|*.*||";
inline constexpr std::string_view kPictureSaveFilter =
    "PNG(*.png)|*.png|位图文件(*.bmp)|*.bmp|所有文件(*.*)|*.*||";
inline constexpr std::string_view kSoundFilter = "声音文件(*.ogg)|*.ogg|所有文件(*.*)|*.*||";
// Passed as the picture save dialog's default extension.
inline constexpr std::string_view kPictureDefaultExtension = ".png|.bmp";
inline constexpr std::string_view kReplaceExistingText = "文件已存在，要替换它吗？\n";
inline constexpr std::string_view kSaveFailedText =
    "数据文件保存失败！修改仍保留在临时数据包中，可以再次保存。\n";
inline constexpr std::string_view kTempPacksLeftText = "有临时数据包未能删除：\n";
inline constexpr std::string_view kRevertAfterUnfinishedSaveText =
    "上次保存未能完成，数据文件已部分改写，修改无法撤销。请再次保存以完成保存：\n";
// OwnFailure adds the refused extension after this text as its detail.
inline constexpr std::string_view kRefusedPictureFormatText = "不支持这种图片格式：";

}  // namespace content
