/*
 * Gives the same child-process class on Windows. CreateProcessW starts the program from a built
 * command line, and the process handle is kept for polling and waiting. The destructor terminates
 * a child that is still running, then closes the handle.
 */
#include <windows.h>

#include <stdexcept>

#include "platform/path_text.h"
#include "platform/win32_command_line.h"
#include "tests/support/child_process.h"

namespace testsupport {

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // CreateProcessW may write into the command-line buffer, so it gets a mutable wstring.
    std::wstring commandLine = platform::Win32CommandLine(program, arguments);
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &started))
        throw std::runtime_error("cannot start " + platform::Utf8FromPath(program));
    ::CloseHandle(started.hThread);
    m_process = started.hProcess;
    m_id = static_cast<int>(started.dwProcessId);
}

bool ChildProcess::Reap() {
    // A zero timeout turns the wait into a poll.
    if (!m_reaped) m_reaped = ::WaitForSingleObject(m_process, 0) == WAIT_OBJECT_0;
    return m_reaped;
}

int ChildProcess::Wait() {
    if (!m_reaped) m_reaped = ::WaitForSingleObject(m_process, INFINITE) == WAIT_OBJECT_0;
    DWORD code = 0;
    return m_reaped && ::GetExitCodeProcess(m_process, &code) ? static_cast<int>(code) : -1;
}

// A child not yet reaped is ended with exit code 1 and waited for before its handle is closed.
ChildProcess::~ChildProcess() {
    if (!m_reaped) {
        ::TerminateProcess(m_process, 1);
        ::WaitForSingleObject(m_process, INFINITE);
    }
    ::CloseHandle(m_process);
}

}  // namespace testsupport
