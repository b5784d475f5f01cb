#pragma once
// A child process for tests, started from a full path and ended and reaped by the destructor.
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class ChildProcess {
public:
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int Id() const { return m_id; }
    // Reaps the child once it has ended; true when it has.
    bool Reap();
    // Waits for the child to end and gives its exit code (-1 when a signal ended it).
    int Wait();

private:
    int m_id = -1;
    bool m_reaped = false;
    int m_status = 0;
};

}  // namespace testsupport
