#pragma once
// The thirteen buttons of the main toolbar, in order: command, Chinese label (translated once
// when the frame is created) and icon.
#include <array>
#include <cstdint>

#include "resources/resource_ids.h"

namespace workbench {

struct ToolbarButton {
    std::uint32_t command;
    const char* label;
    std::uint32_t icon;
};

inline constexpr std::array<ToolbarButton, 13> kToolbarButtons = {{
    {resources::command::kOpenGameFolder, "打开目录", 347},
    {resources::command::kPrevPack, "上一数据", 348},
    {resources::command::kNextPack, "下一数据", 349},
    {resources::command::kFirstPack, "第一数据块", 350},
    {resources::command::kLastPack, "最末数据块", 351},
    {resources::command::kPrevFrame, "上一帧", 352},
    {resources::command::kNextFrame, "下一帧", 353},
    {resources::command::kExport, "导出", 354},
    {resources::command::kImport, "导入", 355},
    {resources::command::kSave, "保存修改", 356},
    {resources::command::kRevert, "清空修改", 357},
    {resources::command::kCommunityHome, "KELMO主页", 359},
    {resources::command::kCommunityMods, "MOD站", 360},
}};

}  // namespace workbench
