#include "workbench/core/view_commands.h"

#include <array>

#include "resources/resource_ids.h"

namespace workbench {
namespace {

namespace cmd = resources::command;

constexpr std::array<PreviewCommand, 20> kCommands = {{
    {cmd::kOpenGameFolder, &CQuarnelView::OpenGameFolder},
    {cmd::kChangeGamePath, &CQuarnelView::ChangeGamePath},
    {cmd::kNextPack, &CQuarnelView::NextPack},
    {cmd::kPrevPack, &CQuarnelView::PrevPack},
    {cmd::kFirstPack, &CQuarnelView::FirstPack},
    {cmd::kLastPack, &CQuarnelView::LastPack},
    {cmd::kGoToPack, &CQuarnelView::GoToPack},
    {cmd::kNextFrame, &CQuarnelView::NextFrame},
    {cmd::kPrevFrame, &CQuarnelView::PrevFrame},
    {cmd::kGoToFrame, &CQuarnelView::GoToFrame},
    {cmd::kImport, &CQuarnelView::Import},
    {cmd::kExport, &CQuarnelView::Export},
    {cmd::kSave, &CQuarnelView::Save},
    {cmd::kRevert, &CQuarnelView::Revert},
    {cmd::kBatchImport, &CQuarnelView::BatchImport},
    {cmd::kBatchExport, &CQuarnelView::BatchExport},
    {cmd::kBatchG1lToOgg, &CQuarnelView::BatchG1lToOgg},
    {cmd::kBatchOggToG1l, &CQuarnelView::BatchOggToG1l},
    {cmd::kImportDataBlock, &CQuarnelView::ImportDataBlock},
    {cmd::kExportDataBlock, &CQuarnelView::ExportDataBlock},
}};

}  // namespace

std::span<const PreviewCommand> PreviewCommands() { return kCommands; }

bool RunPreviewCommand(std::uint32_t command, CQuarnelView& view) {
    for (const PreviewCommand& entry : kCommands) {
        if (entry.command != command) continue;
        (view.*entry.run)();
        return true;
    }
    return false;
}

}  // namespace workbench
