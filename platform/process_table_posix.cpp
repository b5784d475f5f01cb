/*
 * Lists, ends and awaits the current user's processes by reading /proc. A process is known by its
 * id together with the start time from its stat file, so End and WaitForExit check both before
 * acting and tell a reused id apart. Zombie and dead states count as ended.
 */
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/folders.h"
#include "platform/process_table.h"

namespace platform {
namespace {

// A missing or unreadable file gives empty text, which callers treat as no data.
std::string ReadSmallFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The part of a command line's first word after its last "/" or "\".
std::string BaseName(const std::string& commandLine) {
    // cmdline holds the arguments separated by NUL bytes, so the first word ends at the first NUL.
    // For "C:\dir\GRV.exe" followed by NUL and "-x", the result is "GRV.exe"; an empty cmdline
    // gives an empty name.
    const std::string first = commandLine.substr(0, commandLine.find('\0'));
    const std::size_t cut = first.find_last_of("/\\");
    return cut == std::string::npos ? first : first.substr(cut + 1);
}

struct StatFields {
    char state = '?';
    std::uint64_t startTime = 0;
};

// /proc/<id>/stat: "id (name) state ..." with the start time as field 22. The name may hold
// blanks and brackets, so the fields are counted from the last ')'.
std::optional<StatFields> ReadStat(std::uint32_t id) {
    const std::string stat = ReadSmallFile("/proc/" + std::to_string(id) + "/stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(close + 1));
    StatFields result;
    fields >> result.state;
    std::string skipped;
    // After the state (field 3), the loop reads fields 4 to 21, eighteen words, so the next read
    // is field 22. A short file fails the stream and gives nullopt.
    for (int field = 4; field < 22 && fields; ++field) fields >> skipped;
    fields >> result.startTime;
    if (!fields) return std::nullopt;
    return result;
}

std::optional<std::uint32_t> StatusValue(const std::string& status, const std::string& key) {
    const std::string label = key + ":";
    // The label counts only at the very start or right after a newline, so looking for "Pid" never
    // matches inside "PPid:" or "TracerPid:".
    std::size_t at = status.rfind(label, 0) == 0 ? 0 : std::string::npos;
    if (at == std::string::npos) {
        const std::size_t line = status.find('\n' + label);
        if (line == std::string::npos) return std::nullopt;
        at = line + 1;
    }
    const std::size_t from = status.find_first_not_of(" \t", at + label.size());
    std::uint32_t value = 0;
    // from_chars takes only the first number after the label, so for "Uid:" it is the first of the
    // line's values.
    if (from == std::string::npos ||
        std::from_chars(status.data() + from, status.data() + status.size(), value).ec != std::errc())
        return std::nullopt;
    return value;
}

bool IsSameLiveProcess(const ProcessInfo& process) {
    const std::optional<StatFields> stat = ReadStat(process.id);
    // A different start time means the id now belongs to a later process; state Z or X means the
    // process has exited but not yet vanished.
    return stat && stat->startTime == process.startTime && stat->state != 'Z' && stat->state != 'X';
}

class ProcfsProcessTable final : public ProcessTable {
public:
    std::vector<ProcessInfo> List() override {
        std::vector<ProcessInfo> processes;
        const std::uint32_t ownUser = static_cast<std::uint32_t>(::getuid());
        for (const FolderEntry& entry : ListFolder("/proc")) {
            std::uint32_t id = 0;
            const char* end = entry.name.data() + entry.name.size();
            // Only folder names that are wholly a number other than 0 are taken as processes.
            if (std::from_chars(entry.name.data(), end, id).ptr != end || id == 0) continue;
            const std::string folder = "/proc/" + entry.name;
            const std::string status = ReadSmallFile(folder + "/status");
            const std::optional<std::uint32_t> user = StatusValue(status, "Uid");
            const std::optional<StatFields> stat = ReadStat(id);
            if (!user || *user != ownUser || !stat) continue;
            ProcessInfo info;
            info.id = id;
            info.executableName = BaseName(ReadSmallFile(folder + "/cmdline"));
            // A process with an empty cmdline falls back to the short name in comm, without its
            // trailing newline.
            if (info.executableName.empty()) {
                std::string shortName = ReadSmallFile(folder + "/comm");
                if (!shortName.empty() && shortName.back() == '\n') shortName.pop_back();
                info.executableName = shortName;
            }
            info.threadCount = stat->state == 'Z' ? 0 : StatusValue(status, "Threads").value_or(0);
            info.startTime = stat->startTime;
            processes.push_back(std::move(info));
        }
        return processes;
    }

    bool End(const ProcessInfo& process) override {
        if (!IsSameLiveProcess(process)) return false;
        return ::kill(static_cast<pid_t>(process.id), SIGKILL) == 0;
    }

    bool WaitForExit(const ProcessInfo& process, std::chrono::milliseconds limit) override {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (IsSameLiveProcess(process)) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            // Polls every 10 ms. With a zero limit, a live process is checked once and false comes
            // back.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
};

}  // namespace

ProcessTable& SystemProcessTable() {
    static ProcfsProcessTable table;
    return table;
}

}  // namespace platform
