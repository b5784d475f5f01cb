#include "workbench/core/left_view_commands.h"

#include <algorithm>
#include <array>

namespace workbench {
namespace {

constexpr std::array<ForwardedCommand, 16> kForwardedCommands{{
    {32780, 0x1805, &PreviewRequests::PrevPack},
    {32777, 0x1807, &PreviewRequests::NextPack},
    {32808, 0x181B, &PreviewRequests::PrevFrame},
    {32809, 0x181A, &PreviewRequests::NextFrame},
    {32783, 0x1806, &PreviewRequests::FirstPack},
    {32784, 0x1808, &PreviewRequests::LastPack},
    {32790, 0x1810, &PreviewRequests::Import},
    {32792, 0x1811, &PreviewRequests::Export},
    {32789, 0x1812, &PreviewRequests::Save},
    {32795, 0x1813, &PreviewRequests::Revert},
    {32797, 0x1814, &PreviewRequests::GoToPack},
    {32811, 0x181E, &PreviewRequests::GoToFrame},
    {32802, 0x1816, &PreviewRequests::BatchImport},
    {32803, 0x1817, &PreviewRequests::BatchExport},
    {32817, 0x181F, &PreviewRequests::BatchG1lToOgg},
    {32818, 0x1820, &PreviewRequests::BatchOggToG1l},
}};

enum class EnableFlag { FileOpen, FrameCmds, CanSave, CanRevert };

struct EnableRule {
    std::uint32_t command;
    EnableFlag flag;
};

// Frame navigation (32808, 32809) and the folder conversions (32817, 32818) have no rule here.
constexpr std::array<EnableRule, 12> kEnableRules{{
    {32777, EnableFlag::FileOpen},
    {32780, EnableFlag::FileOpen},
    {32783, EnableFlag::FileOpen},
    {32784, EnableFlag::FileOpen},
    {32797, EnableFlag::FileOpen},
    {32811, EnableFlag::FileOpen},
    {32802, EnableFlag::FileOpen},
    {32803, EnableFlag::FileOpen},
    {32790, EnableFlag::FrameCmds},
    {32792, EnableFlag::FrameCmds},
    {32789, EnableFlag::CanSave},
    {32795, EnableFlag::CanRevert},
}};

bool FlagValue(EnableFlag flag, const CommandFlags& flags) {
    switch (flag) {
        case EnableFlag::FileOpen:
            return flags.fileOpen;
        case EnableFlag::FrameCmds:
            return flags.frameCmds;
        case EnableFlag::CanSave:
            return flags.canSave;
        case EnableFlag::CanRevert:
            return flags.canRevert;
    }
    return false;
}

}  // namespace

std::span<const ForwardedCommand> ForwardedCommands() { return kForwardedCommands; }

bool ForwardToPreview(std::uint32_t command, PreviewRequests& preview) {
    const auto found =
        std::find_if(kForwardedCommands.begin(), kForwardedCommands.end(),
                     [command](const ForwardedCommand& entry) { return entry.command == command; });
    if (found == kForwardedCommands.end()) return false;
    (preview.*(found->send))();
    return true;
}

std::optional<bool> TreeCommandEnabled(std::uint32_t command, const CommandFlags& flags) {
    const auto found = std::find_if(kEnableRules.begin(), kEnableRules.end(),
                                    [command](const EnableRule& rule) { return rule.command == command; });
    if (found == kEnableRules.end()) return std::nullopt;
    return FlagValue(found->flag, flags);
}

}  // namespace workbench
