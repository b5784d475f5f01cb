#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "platform/tool_runner.h"

extern char** environ;

namespace platform {
namespace {

// Owns the spawn attributes and file actions for one start.
class SpawnSetup {
  public:
    SpawnSetup() {
        posix_spawnattr_init(&m_attributes);
        posix_spawn_file_actions_init(&m_actions);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // A process group of its own (so that a time-out ends whatever it started too), default
    // signal handling, no terminal input and no output on the caller's terminal.
    bool Prepare(const std::filesystem::path& workingFolder) {
        sigset_t noSignals;
        sigset_t allSignals;
        sigemptyset(&noSignals);
        sigfillset(&allSignals);
        bool ok = posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                                              POSIX_SPAWN_SETSIGDEF) == 0 &&
                  posix_spawnattr_setpgroup(&m_attributes, 0) == 0 &&
                  posix_spawnattr_setsigmask(&m_attributes, &noSignals) == 0 &&
                  posix_spawnattr_setsigdefault(&m_attributes, &allSignals) == 0 &&
                  posix_spawn_file_actions_addopen(&m_actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
                  posix_spawn_file_actions_addopen(&m_actions, 1, "/dev/null", O_WRONLY, 0) == 0 &&
                  posix_spawn_file_actions_addopen(&m_actions, 2, "/dev/null", O_WRONLY, 0) == 0;
        if (ok && !workingFolder.empty())
            ok = posix_spawn_file_actions_addchdir_np(&m_actions, workingFolder.c_str()) == 0;
        return ok;
    }

    const posix_spawnattr_t* Attributes() const { return &m_attributes; }
    const posix_spawn_file_actions_t* Actions() const { return &m_actions; }

  private:
    posix_spawnattr_t m_attributes;
    posix_spawn_file_actions_t m_actions;
};

ToolResult ResultOf(int status) {
    if (WIFEXITED(status)) return {ToolOutcome::Exited, WEXITSTATUS(status)};
    return {ToolOutcome::Crashed, -1};
}

class PosixToolRunner final : public ToolRunner {
  public:
    ToolResult Run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& workingFolder, std::chrono::milliseconds limit) override {
        if (!program.is_absolute()) return {};
        std::vector<std::string> words{program.string()};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);

        SpawnSetup setup;
        if (!setup.Prepare(workingFolder)) return {};
        pid_t child = -1;
        if (::posix_spawn(&child, program.c_str(), setup.Actions(), setup.Attributes(), argv.data(),
                          environ) != 0)
            return {};
        return WaitFor(child, limit);
    }

  private:
    static ToolResult WaitFor(pid_t child, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        auto pause = std::chrono::milliseconds(1);
        for (;;) {
            int status = 0;
            const pid_t done = ::waitpid(child, &status, WNOHANG);
            if (done == child) return ResultOf(status);
            if (done < 0 && errno != EINTR) return {ToolOutcome::Crashed, -1};
            if (std::chrono::steady_clock::now() >= deadline) break;
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(20));
        }
        ::kill(-child, SIGKILL);
        ::kill(child, SIGKILL);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return {ToolOutcome::TimedOut, -1};
    }
};

}  // namespace

ToolRunner& SystemToolRunner() {
    static PosixToolRunner runner;
    return runner;
}

}  // namespace platform
