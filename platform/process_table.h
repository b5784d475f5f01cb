#pragma once
// The running processes of the current user: listing them, ending one, waiting for its end.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct ProcessInfo {
    std::uint32_t id = 0;
    // The executable's file name without folder, as the process was started ("GRV.exe"; under a
    // Windows compatibility layer the Windows file name).
    std::string executableName;
    std::uint32_t threadCount = 0;
    // Tells this process from a later one that got the same id.
    std::uint64_t startTime = 0;
};

class ProcessTable {
public:
    virtual ~ProcessTable() = default;
    virtual std::vector<ProcessInfo> List() = 0;
    // Ends exactly the listed process (not a later one with its id); false when it could not.
    virtual bool End(const ProcessInfo& process) = 0;
    // True once the process has gone, false when it still runs after `limit`.
    virtual bool WaitForExit(const ProcessInfo& process, std::chrono::milliseconds limit) = 0;
};

// The operating system's own table.
ProcessTable& SystemProcessTable();

}  // namespace platform
