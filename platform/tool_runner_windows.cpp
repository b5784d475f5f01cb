#include <windows.h>

#include <algorithm>

#include "platform/folders.h"
#include "platform/tool_runner.h"
#include "platform/win32_command_line.h"
#include "platform/win32_handle.h"

namespace platform {
namespace {

// A job that ends every process in it when its handle closes: the tool and whatever it starts.
Win32Handle KillOnCloseJob() {
    Win32Handle job(::CreateJobObjectW(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!job || !::SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits, sizeof(limits)))
        return {};
    return job;
}

// The null device, for the tool's standard handles (it has no console and no output of ours).
Win32Handle NullDevice(DWORD rights) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return Win32Handle(::CreateFileW(L"NUL", rights, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
}

// An exit code in the range of the exception codes means the tool died of a fault.
ToolResult ResultOf(DWORD exitCode) {
    if ((exitCode & 0xC0000000u) == 0xC0000000u) return {ToolOutcome::Crashed, -1};
    return {ToolOutcome::Exited, static_cast<int>(exitCode)};
}

class Win32ToolRunner final : public ToolRunner {
  public:
    ToolResult Run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& workingFolder, std::chrono::milliseconds limit) override {
        if (!program.is_absolute() || !IsRegularFile(program)) return {};
        if (!workingFolder.empty() && !IsFolder(workingFolder)) return {};
        const Win32Handle job = KillOnCloseJob();
        const Win32Handle input = NullDevice(GENERIC_READ);
        const Win32Handle output = NullDevice(GENERIC_WRITE);
        if (!job || !input || !output) return {};

        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
        startup.wShowWindow = SW_HIDE;
        startup.hStdInput = input.Get();
        startup.hStdOutput = output.Get();
        startup.hStdError = output.Get();
        std::wstring commandLine = Win32CommandLine(program, arguments);
        PROCESS_INFORMATION started{};
        // Suspended until it is in the job, so that nothing it starts can escape the job.
        if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                              CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr,
                              workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &started))
            return {};
        const Win32Handle process(started.hProcess);
        const Win32Handle thread(started.hThread);
        if (!::AssignProcessToJobObject(job.Get(), process.Get())) {
            ::TerminateProcess(process.Get(), 1);
            return {};
        }
        ::ResumeThread(thread.Get());
        return WaitFor(job.Get(), process.Get(), limit);
    }

  private:
    static ToolResult WaitFor(HANDLE job, HANDLE process, std::chrono::milliseconds limit) {
        const auto wait = static_cast<DWORD>(std::clamp<std::chrono::milliseconds::rep>(limit.count(), 0, INFINITE - 1));
        if (::WaitForSingleObject(process, wait) == WAIT_OBJECT_0) {
            DWORD exitCode = 0;
            if (!::GetExitCodeProcess(process, &exitCode)) return {ToolOutcome::Crashed, -1};
            return ResultOf(exitCode);
        }
        ::TerminateJobObject(job, 1);
        ::WaitForSingleObject(process, INFINITE);
        return {ToolOutcome::TimedOut, -1};
    }
};

}  // namespace

ToolRunner& SystemToolRunner() {
    static Win32ToolRunner runner;
    return runner;
}

}  // namespace platform
