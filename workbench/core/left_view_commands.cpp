#include "workbench/core/left_view_commands.h"

#include <algorithm>
#include <array>

#include "resources/resource_ids.h"

namespace workbench {
namespace {

namespace cmd = resources::command;

constexpr std::array<ForwardedCommand, 16> kForwardedCommands{{
    {cmd::kPrevPack, 0x1805, &PreviewRequests::PrevPack},
    {cmd::kNextPack, 0x1807, &PreviewRequests::NextPack},
    {cmd::kPrevFrame, 0x181B, &PreviewRequests::PrevFrame},
    {cmd::kNextFrame, 0x181A, &PreviewRequests::NextFrame},
    {cmd::kFirstPack, 0x1806, &PreviewRequests::FirstPack},
    {cmd::kLastPack, 0x1808, &PreviewRequests::LastPack},
    {cmd::kImport, 0x1810, &PreviewRequests::Import},
    {cmd::kExport, 0x1811, &PreviewRequests::Export},
    {cmd::kSave, 0x1812, &PreviewRequests::Save},
    {cmd::kRevert, 0x1813, &PreviewRequests::Revert},
    {cmd::kGoToPack, 0x1814, &PreviewRequests::GoToPack},
    {cmd::kGoToFrame, 0x181E, &PreviewRequests::GoToFrame},
    {cmd::kBatchImport, 0x1816, &PreviewRequests::BatchImport},
    {cmd::kBatchExport, 0x1817, &PreviewRequests::BatchExport},
    {cmd::kBatchG1lToOgg, 0x181F, &PreviewRequests::BatchG1lToOgg},
    {cmd::kBatchOggToG1l, 0x1820, &PreviewRequests::BatchOggToG1l},
}};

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

}  // namespace workbench
