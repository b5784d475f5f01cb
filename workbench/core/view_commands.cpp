/*
 * Holds the preview's 22-row command table and two walks over it. RunPreviewCommand calls the
 * handler of the first row with a matching id that has one, through a member pointer on the given
 * view. ContextMenuStates gathers, in table order, the rows that have a context rule, each with
 * PaneAllows' answer for that rule and busy setting. The one-letter aliases and constants keep
 * each row on one line.
 */
#include "workbench/core/view_commands.h"

#include <array>

#include "resources/resource_ids.h"

namespace workbench {
namespace {

namespace cmd = resources::command;
using V = CQuarnelView;
using M = ViewMessage;
constexpr WhenBusy kRuns = WhenBusy::Runs;
constexpr WhenBusy kRefused = WhenBusy::Refused;
constexpr std::nullopt_t kNone = std::nullopt;

// The context menu enables Revert by the save flag, the menus and toolbar by the revert flag.
// An export only reads, so it runs while busy; everything that loads a pack or writes does not.
constexpr std::array<PreviewCommand, 22> kCommands = {{
    {cmd::kOpenGameFolder, M::OpenGameFolder, &V::OpenGameFolder, Rule::Always, kNone, kRefused},
    {cmd::kChangeGamePath, M::ChangeGamePath, &V::ChangeGamePath, Rule::GamePathSet, kNone, kRefused},
    {cmd::kSwitchMediaFolder, M::SwitchMediaFolder, nullptr, Rule::Always, kNone, kRuns},
    {cmd::kNextPack, kNone, &V::NextPack, Rule::NeedsFile, Rule::NeedsFile, kRefused},
    {cmd::kPrevPack, kNone, &V::PrevPack, Rule::NeedsFile, Rule::NeedsFile, kRefused},
    {cmd::kFirstPack, kNone, &V::FirstPack, Rule::NeedsFile, Rule::NeedsFile, kRefused},
    {cmd::kLastPack, kNone, &V::LastPack, Rule::NeedsFile, Rule::NeedsFile, kRefused},
    {cmd::kGoToPack, kNone, &V::GoToPack, Rule::NeedsFile, Rule::NeedsFile, kRefused},
    {cmd::kNextFrame, kNone, &V::NextFrame, Rule::NeedsFrame, Rule::NeedsFrame, kRefused},
    {cmd::kPrevFrame, kNone, &V::PrevFrame, Rule::NeedsFrame, Rule::NeedsFrame, kRefused},
    {cmd::kGoToFrame, kNone, &V::GoToFrame, Rule::NeedsFrame, Rule::NeedsFrame, kRefused},
    {cmd::kImport, kNone, &V::Import, Rule::NeedsFrame, Rule::NeedsFrame, kRefused},
    {cmd::kExport, kNone, &V::Export, Rule::NeedsFrame, Rule::NeedsFrame, kRuns},
    {cmd::kSave, kNone, &V::Save, Rule::Save, Rule::Save, kRefused},
    {cmd::kRevert, kNone, &V::Revert, Rule::Revert, Rule::Save, kRefused},
    {cmd::kBatchImport, kNone, &V::BatchImport, Rule::NeedsFile, kNone, kRefused},
    {cmd::kBatchExport, kNone, &V::BatchExport, Rule::NeedsFile, kNone, kRefused},
    {cmd::kBatchG1lToOgg, kNone, &V::BatchG1lToOgg, Rule::Always, kNone, kRefused},
    {cmd::kBatchOggToG1l, kNone, &V::BatchOggToG1l, Rule::Always, kNone, kRefused},
    {cmd::kForceImport, kNone, &V::ForceImport, Rule::Never, Rule::Never, kRefused},
    {cmd::kImportDataBlock, kNone, &V::ImportDataBlock, Rule::PackLoaded, Rule::PackLoaded, kRefused},
    {cmd::kExportDataBlock, kNone, &V::ExportDataBlock, Rule::PackLoaded, Rule::PackLoaded, kRuns},
}};

}  // namespace

// The span covers the constexpr table, so it stays valid for the whole run.
std::span<const PreviewCommand> PreviewCommands() { return kCommands; }

bool RunPreviewCommand(std::uint32_t command, CQuarnelView& view) {
    for (const PreviewCommand& entry : kCommands) {
        // A row with a null handler, such as SwitchMediaFolder, is passed over, not treated as the
        // end of the search. An id with no handled row returns false.
        if (entry.command != command || entry.run == nullptr) continue;
        (view.*entry.run)();
        // Only the first handled row with this id runs.
        return true;
    }
    return false;
}

std::vector<MenuItemState> ContextMenuStates() {
    std::vector<MenuItemState> states;
    for (const PreviewCommand& entry : kCommands)
        if (entry.contextRule)
            states.push_back({entry.command, PaneAllows(*entry.contextRule, entry.busy)});
    return states;
}

}  // namespace workbench
