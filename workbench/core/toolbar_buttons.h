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

namespace cmd = resources::command;

inline constexpr std::array<ToolbarButton, 13> kToolbarButtons = {{
    {cmd::kOpenGameFolder, "打开目录", 347},
    {cmd::kPrevPack, "上一数据", 348},
    {cmd::kNextPack, "下一数据", 349},
    {cmd::kFirstPack, "第一数据块", 350},
    {cmd::kLastPack, "最末数据块", 351},
    {cmd::kPrevFrame, "上一帧", 352},
    {cmd::kNextFrame, "下一帧", 353},
    {cmd::kExport, "导出", 354},
    {cmd::kImport, "导入", 355},
    {cmd::kSave, "保存修改", 356},
    {cmd::kRevert, "清空修改", 357},
    {cmd::kCommunityHome, "KELMO主页", 359},
    {cmd::kCommunityMods, "MOD站", 360},
}};

}  // namespace workbench
