/*
 * Lists, ends and awaits the current user's processes through a Toolhelp snapshot and process
 * handles. A process counts as the user's when its token's SID bytes equal this process's own. It
 * is then pinned by id and creation time, and End and WaitForExit reopen it by both, so a reused
 * id yields no handle.
 */
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/path_text.h"
#include "platform/process_table.h"
#include "platform/win32_handle.h"

namespace platform {
namespace {

// The user a process runs as, as the bytes of its SID; empty when its token cannot be read.
std::vector<std::uint8_t> UserOf(HANDLE process) {
    HANDLE rawToken = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &rawToken)) return {};
    const Win32Handle token(rawToken);
    DWORD size = 0;
    ::GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    std::vector<std::uint8_t> buffer(size);
    if (size == 0 || !::GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size)) return {};
    const PSID sid = reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid;
    const DWORD length = ::GetLengthSid(sid);
    const auto* bytes = static_cast<const std::uint8_t*>(sid);
    // The SID is copied out so its bytes outlive the token handle and the buffer and can be
    // compared with ==.
    return std::vector<std::uint8_t>(bytes, bytes + length);
}

std::optional<std::uint64_t> StartTimeOf(HANDLE process) {
    FILETIME created{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    if (!::GetProcessTimes(process, &created, &exited, &kernel, &user)) return std::nullopt;
    // The creation FILETIME's two 32-bit halves are joined, high half first, into one number
    // comparable with ProcessInfo::startTime.
    return std::uint64_t{created.dwHighDateTime} << 32 | created.dwLowDateTime;
}

// The process of this id and start time, opened with `rights`; none once it has gone or the id
// belongs to a later process.
Win32Handle OpenSameProcess(const ProcessInfo& process, DWORD rights) {
    Win32Handle handle(::OpenProcess(rights | PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, process.id));
    // A start time that cannot be read is nullopt, which never equals a stored time, so it also
    // gives no handle.
    if (!handle || StartTimeOf(handle.Get()) != process.startTime) return {};
    return handle;
}

bool HasEnded(HANDLE process) { return ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }

class ToolhelpProcessTable final : public ProcessTable {
  public:
    std::vector<ProcessInfo> List() override {
        std::vector<ProcessInfo> processes;
        const std::vector<std::uint8_t> ownUser = UserOf(::GetCurrentProcess());
        const Win32Handle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        // Without this process's own SID nothing can be matched, so the list comes back empty.
        if (!snapshot || ownUser.empty()) return processes;
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof(entry);
        for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more;
             more = ::Process32NextW(snapshot.Get(), &entry)) {
            if (entry.th32ProcessID == 0) continue;
            // Processes that cannot be opened belong to the system or to other users.
            const Win32Handle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
            if (!process || UserOf(process.Get()) != ownUser) continue;
            const std::optional<std::uint64_t> startTime = StartTimeOf(process.Get());
            if (!startTime) continue;
            ProcessInfo info;
            info.id = entry.th32ProcessID;
            info.executableName = Utf8FromPath(std::filesystem::path(entry.szExeFile).filename());
            info.threadCount = entry.cntThreads;
            info.startTime = *startTime;
            processes.push_back(std::move(info));
        }
        return processes;
    }

    bool End(const ProcessInfo& process) override {
        const Win32Handle handle = OpenSameProcess(process, PROCESS_TERMINATE);
        // A process that has exited but whose object still opens is reported as not ended by this
        // call.
        if (!handle || HasEnded(handle.Get())) return false;
        return ::TerminateProcess(handle.Get(), 1) != 0;
    }

    bool WaitForExit(const ProcessInfo& process, std::chrono::milliseconds limit) override {
        const Win32Handle handle = OpenSameProcess(process, 0);
        // No handle means the process has gone or its id now names a later process; both count as
        // exited.
        if (!handle) return true;
        // INFINITE would wait forever, so the limit is clamped just below it, and a negative limit
        // becomes a zero-wait check.
        const auto wait = static_cast<DWORD>(std::clamp<std::chrono::milliseconds::rep>(limit.count(), 0, INFINITE - 1));
        return ::WaitForSingleObject(handle.Get(), wait) == WAIT_OBJECT_0;
    }
};

}  // namespace

ProcessTable& SystemProcessTable() {
    static ToolhelpProcessTable table;
    return table;
}

}  // namespace platform
