/*
 * Runs Linux commands for the window tests without a shell. RunCommand finds the program through
 * PATH and gives it /dev/null as input. Its standard output and standard error both go to one
 * unlinked temporary file, which is read back once the child has ended. RunOrThrow turns any exit
 * code other than 0 into an exception carrying the command line and its output. RequiredSetting
 * reads the run script's environment variables and throws on a missing or empty one.
 */
#include "host_commands.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace winprogram {
namespace {

// Joins with single spaces and no leading space, so {"wmctrl", "-i"} gives "wmctrl -i"; there is
// no quoting, since it is only for messages.
std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

// Closes a descriptor at the end of a scope.
struct Descriptor {
    // -1 means nothing to close, which also covers a failed mkstemp.
    int value = -1;
    ~Descriptor() {
        if (value >= 0) ::close(value);
    }
};

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& words) {
    CommandResult result;
    // An empty command starts nothing and gives exit code -1 with empty output.
    if (words.empty()) return result;
    // The output goes to a file, not a pipe: a program started under Wine can leave Wine's
    // services behind holding its output, and a pipe would then never reach its end.
    char name[] = "/tmp/quarnel-command-XXXXXX";
    Descriptor output{::mkstemp(name)};
    if (output.value < 0) return result;
    ::unlink(name);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, output.value, 1);
    ::posix_spawn_file_actions_adddup2(&actions, output.value, 2);
    // posix_spawnp needs mutable char pointers, so the words are copied rather than cast.
    std::vector<std::string> copies = words;
    std::vector<char*> argv;
    for (std::string& word : copies) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t id = -1;
    // posix_spawnp returns an error number itself rather than setting errno.
    const int spawned = ::posix_spawnp(&id, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        result.output = "cannot start " + words.front();
        return result;
    }
    int status = 0;
    while (::waitpid(id, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    char buffer[4096];
    // pread reads from offset 0 explicitly, because the child's writes moved the descriptor's
    // shared offset to the file's end.
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(output.value, buffer, sizeof buffer, at);
        // Both 0 (end of file) and an error stop the loop, keeping what was read.
        if (got <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(got));
        at += got;
    }
    return result;
}

std::string RunOrThrow(const std::vector<std::string>& words) {
    CommandResult result = RunCommand(words);
    if (result.exitCode != 0)
        throw std::runtime_error(Joined(words) + " failed (exit " + std::to_string(result.exitCode) +
                                 "): " + result.output);
    return result.output;
}

std::string RequiredSetting(const char* name) {
    const char* value = std::getenv(name);
    // An empty value counts as unset.
    if (value == nullptr || *value == '\0')
        throw std::runtime_error(std::string(name) +
                                 " is not set: run the suite through scripts/test-windows-program.sh");
    return value;
}

}  // namespace winprogram
