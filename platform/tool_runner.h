#pragma once
// Runs an outside tool: started by its full path with a list of arguments (no shell, no search
// of the PATH), hidden from the user, waited for with a time limit and ended when it runs over.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

enum class ToolOutcome {
    Exited,      // ended by itself; exitCode holds its status
    Crashed,     // ended by a signal or fault
    TimedOut,    // still running at the limit, so it was ended
    NotStarted,  // no such program, not runnable, or the path is not absolute
};

struct ToolResult {
    ToolOutcome outcome = ToolOutcome::NotStarted;
    int exitCode = -1;
};

class ToolRunner {
  public:
    virtual ~ToolRunner() = default;
    // `arguments` exclude the program itself; `workingFolder` empty keeps the caller's.
    virtual ToolResult Run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                           const std::filesystem::path& workingFolder, std::chrono::milliseconds limit) = 0;
};

// The operating system's own runner.
ToolRunner& SystemToolRunner();

// The file name of a program of this base name on this platform ("texconv", "texconv.exe").
inline std::string ExecutableFileName(const std::string& baseName) {
#ifdef _WIN32
    return baseName + ".exe";
#else
    return baseName;
#endif
}

}  // namespace platform
