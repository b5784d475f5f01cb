#pragma once
// The custom window messages of the workbench, by their numbers. Windows talk through method
// calls; the numbers stay so that each message can be traced to the operation it runs.
#include <cstdint>

namespace workbench {

enum class ViewMessage : std::uint16_t {
    ToolbarButton = 0x1800,
    OpenGameFolder = 0x1801,
    ChangeGamePath = 0x1802,
    GamePathSet = 0x1803,
    OpenDataFile = 0x1804,
    PrevPack = 0x1805,
    FirstPack = 0x1806,
    NextPack = 0x1807,
    LastPack = 0x1808,
    ResetView = 0x1809,
    Import = 0x1810,
    Export = 0x1811,
    Save = 0x1812,
    Revert = 0x1813,
    GoToPack = 0x1814,
    SwitchMediaFolder = 0x1815,
    BatchImport = 0x1816,
    BatchExport = 0x1817,
    Progress = 0x1818,
    ShowFrame = 0x1819,
    NextFrame = 0x181A,
    PrevFrame = 0x181B,
    LoadPack = 0x181C,
    NoticeText = 0x181D,
    GoToFrame = 0x181E,
    BatchG1lToOgg = 0x181F,
    BatchOggToG1l = 0x1820,
    BatchFinished = 0x1866,
    PrepareBatch = 0x1867,
};

}  // namespace workbench
