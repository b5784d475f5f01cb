/*
 * Holds the file tree's command table and dispatches command ids through it. Each entry pairs an
 * id with an optional preview message, a runner, an enabling rule and a busy setting.
 * RunTreeCommand scans the table and calls the runner of the first entry whose id matches.
 */
#include "workbench/core/left_view_commands.h"

#include <array>

#include "resources/resource_ids.h"
#include "workbench/core/left_view_core.h"

namespace workbench {
namespace {

namespace cmd = resources::command;
using M = ViewMessage;
using P = PreviewRequests;
constexpr WhenBusy kRuns = WhenBusy::Runs;
constexpr WhenBusy kRefused = WhenBusy::Refused;

// Send and Run turn a member function into a plain function of the common runner signature, which
// lets the table be constexpr. Send calls into the preview and Run into the tree.
template <void (P::*send)()>
void Send(LeftViewCore&, PreviewRequests& preview) {
    (preview.*send)();
}

template <void (LeftViewCore::*run)()>
void Run(LeftViewCore& tree, PreviewRequests&) {
    (tree.*run)();
}

// The tree enables Go to frame by the open file, the preview by its frames.
constexpr std::array<TreeCommand, 18> kCommands{{
    {cmd::kOpenGameFolder, std::nullopt, &Run<&LeftViewCore::OnOpenGameFolder>, Rule::Always, kRefused},
    {cmd::kChangeGamePath, std::nullopt, &Run<&LeftViewCore::OnChangeGamePath>, Rule::GamePathSet, kRefused},
    {cmd::kPrevPack, M::PrevPack, &Send<&P::PrevPack>, Rule::NeedsFile, kRefused},
    {cmd::kNextPack, M::NextPack, &Send<&P::NextPack>, Rule::NeedsFile, kRefused},
    {cmd::kPrevFrame, M::PrevFrame, &Send<&P::PrevFrame>, Rule::NeedsFrame, kRefused},
    {cmd::kNextFrame, M::NextFrame, &Send<&P::NextFrame>, Rule::NeedsFrame, kRefused},
    {cmd::kFirstPack, M::FirstPack, &Send<&P::FirstPack>, Rule::NeedsFile, kRefused},
    {cmd::kLastPack, M::LastPack, &Send<&P::LastPack>, Rule::NeedsFile, kRefused},
    {cmd::kImport, M::Import, &Send<&P::Import>, Rule::NeedsFrame, kRefused},
    {cmd::kExport, M::Export, &Send<&P::Export>, Rule::NeedsFrame, kRuns},
    {cmd::kSave, M::Save, &Send<&P::Save>, Rule::Save, kRefused},
    {cmd::kRevert, M::Revert, &Send<&P::Revert>, Rule::Revert, kRefused},
    {cmd::kGoToPack, M::GoToPack, &Send<&P::GoToPack>, Rule::NeedsFile, kRefused},
    {cmd::kGoToFrame, M::GoToFrame, &Send<&P::GoToFrame>, Rule::NeedsFile, kRefused},
    {cmd::kBatchImport, M::BatchImport, &Send<&P::BatchImport>, Rule::NeedsFile, kRefused},
    {cmd::kBatchExport, M::BatchExport, &Send<&P::BatchExport>, Rule::NeedsFile, kRefused},
    {cmd::kBatchG1lToOgg, M::BatchG1lToOgg, &Send<&P::BatchG1lToOgg>, Rule::Always, kRefused},
    {cmd::kBatchOggToG1l, M::BatchOggToG1l, &Send<&P::BatchOggToG1l>, Rule::Always, kRefused},
}};

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const TreeCommand> TreeCommands() { return kCommands; }

bool RunTreeCommand(std::uint32_t command, LeftViewCore& tree, PreviewRequests& preview) {
    for (const TreeCommand& entry : kCommands) {
        if (entry.command != command) continue;
        // The entry's rule and busy setting are not consulted here; the runner is called
        // regardless.
        entry.run(tree, preview);
        return true;
    }
    return false;
}

}  // namespace workbench
