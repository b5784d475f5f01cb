/*
 * Starts a program with posix_spawn under this process's environment and keeps its id. The child
 * is reaped by a Reap poll, by a blocking Wait, or by the destructor, which first kills a child
 * that has not been reaped.
 */
#include "tests/support/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>

extern char** environ;

namespace testsupport {

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into `words`, so `words` must outlive the spawn call.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t id = -1;
    if (::posix_spawn(&id, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + program.string());
    m_id = id;
}

bool ChildProcess::Reap() {
    if (m_reaped) return true;
    // With WNOHANG, waitpid returns 0 while the child runs, so m_reaped stays false.
    m_reaped = ::waitpid(m_id, &m_status, WNOHANG) == m_id;
    return m_reaped;
}

int ChildProcess::Wait() {
    if (!m_reaped) m_reaped = ::waitpid(m_id, &m_status, 0) == m_id;
    // Gives -1 unless the child ended through a normal exit.
    return m_reaped && WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
}

ChildProcess::~ChildProcess() {
    if (m_reaped) return;
    ::kill(m_id, SIGKILL);
    int status = 0;
    ::waitpid(m_id, &status, 0);
}

}  // namespace testsupport
