#pragma once
// When a command may run. The pane that is active decides first, as the preview and the tree
// each have their own table of commands; the main window's table holds the rest.
#include <cstdint>
#include <optional>
#include <span>

namespace workbench {

enum class Pane { Tree, Preview };

// What a command waits for before it is enabled.
enum class Rule { NeedsFile, NeedsFrame, Save, Revert, PackLoaded, GamePathSet, Always, Never };

// Whether a command runs while g_bBusy is raised (a save, a batch): the ones that change the
// current pack or the open file are refused then.
enum class WhenBusy { Runs, Refused };

// The main window's own commands (about, exit, language, community addresses).
struct MainWindowCommand {
    std::uint32_t command;
    Rule rule;
    WhenBusy busy;
};
std::span<const MainWindowCommand> MainWindowCommands();

// Whether `rule` holds now; `busy` refuses it while g_bBusy is raised.
bool Allows(Rule rule, WhenBusy busy);
// The same for a command of a pane: none runs while the batch thread runs (g_bBatchRunning).
bool PaneAllows(Rule rule, WhenBusy busy);

bool CommandEnabled(std::uint32_t command, Pane active);

// The check mark of a command that has one (the two language commands), else nullopt.
std::optional<bool> CommandChecked(std::uint32_t command);

}  // namespace workbench
