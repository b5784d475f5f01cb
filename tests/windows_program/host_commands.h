#pragma once
// Linux programs that the window tests call (xdotool, wmctrl, xprop, xwininfo, import, wine),
// run without a shell, their standard output captured.
#include <string>
#include <vector>

namespace winprogram {

struct CommandResult {
    int exitCode = -1;  // -1 when it could not start or a signal ended it
    std::string output;
};

// Runs `words` (the program looked up in PATH) to its end, standard input empty, standard error
// folded into the output.
CommandResult RunCommand(const std::vector<std::string>& words);

// As RunCommand, but throws with the command and its output when it does not exit with 0.
std::string RunOrThrow(const std::vector<std::string>& words);

// The value of an environment variable that the run script sets; throws naming it when unset.
std::string RequiredSetting(const char* name);

}  // namespace winprogram
