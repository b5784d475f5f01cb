#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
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

// A file descriptor closed when it goes out of scope.
struct ClosedOnExit {
    explicit ClosedOnExit(int descriptor) : fd(descriptor) {}
    ~ClosedOnExit() {
        if (fd >= 0) ::close(fd);
    }
    ClosedOnExit(const ClosedOnExit&) = delete;
    ClosedOnExit& operator=(const ClosedOnExit&) = delete;
    const int fd;
};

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
        std::optional<ToolResult> result = WaitOnProcessHandle(child, deadline);
        if (!result) result = WaitByPolling(child, deadline);
        return result->outcome == ToolOutcome::TimedOut ? EndTimedOut(child) : *result;
    }

    // The child's result once it has ended and is reaped; nullopt while it runs.
    static std::optional<ToolResult> Reaped(pid_t child) {
        int status = 0;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) return ResultOf(status);
        if (done < 0 && errno != EINTR) return ToolResult{ToolOutcome::Crashed, -1};
        return std::nullopt;
    }

    // Sleeps until the child ends or the deadline passes, woken by the system the moment it
    // ends: a converter run takes a few milliseconds, and polling would add as much again.
    // Nullopt where the system gives no process handle.
    static std::optional<ToolResult> WaitOnProcessHandle(pid_t child,
                                                         std::chrono::steady_clock::time_point deadline) {
#ifdef SYS_pidfd_open
        // The child is not reaped before its handle is taken, so its number cannot name another.
        const ClosedOnExit handle{static_cast<int>(::syscall(SYS_pidfd_open, child, 0))};
        if (handle.fd < 0) return std::nullopt;
        for (;;) {
            if (std::optional<ToolResult> ended = Reaped(child)) return ended;
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0) return ToolResult{ToolOutcome::TimedOut, -1};
            pollfd ended{handle.fd, POLLIN, 0};
            if (::poll(&ended, 1, static_cast<int>(std::min<decltype(left)>(left, 60'000))) < 0 && errno != EINTR)
                return std::nullopt;
        }
#else
        (void)child;
        (void)deadline;
        return std::nullopt;
#endif
    }

    static ToolResult WaitByPolling(pid_t child, std::chrono::steady_clock::time_point deadline) {
        auto pause = std::chrono::milliseconds(1);
        for (;;) {
            if (std::optional<ToolResult> ended = Reaped(child)) return *ended;
            if (std::chrono::steady_clock::now() >= deadline) return {ToolOutcome::TimedOut, -1};
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(20));
        }
    }

    // Ends the child and whatever it started, and reaps it.
    static ToolResult EndTimedOut(pid_t child) {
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
