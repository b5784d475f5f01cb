// The Win32 tool runner, process table and library loading, with a Windows program of the
// tests' own in place of the POSIX shell and sleep the other platform tests use.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "platform/dynamic_library.h"
#include "platform/path_text.h"
#include "platform/process_table.h"
#include "platform/tool_runner.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace std::chrono_literals;
using platform::ToolOutcome;

// The test tool is one program whose first argument picks what it does: exit, fault, words, late
// or sleep.
const std::filesystem::path kTool = platform::PathFromUtf8(QUARNEL_TEST_TOOL);

// Reads the whole file in binary mode, so line endings come back as they were written.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

platform::ToolResult RunTool(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                             std::chrono::milliseconds limit = 10s) {
    // Each call builds its own runner from SystemToolRunner and gives the tool 10 seconds unless
    // told otherwise.
    return platform::SystemToolRunner().Run(kTool, arguments, folder, limit);
}

TEST(Win32ToolRunner, ReportsTheExitStatusAndAFault) {
    testsupport::ScratchFolder folder;
    // 0, a small code and 255 check that the exit status is passed through unchanged across its
    // byte range.
    for (int code : {0, 3, 255}) {
        const platform::ToolResult result = RunTool({"exit", std::to_string(code)}, folder.Path());
        EXPECT_EQ(result.outcome, ToolOutcome::Exited);
        EXPECT_EQ(result.exitCode, code);
    }
    EXPECT_EQ(RunTool({"fault"}, folder.Path()).outcome, ToolOutcome::Crashed);
}

TEST(Win32ToolRunner, ArgumentsArriveWordForWordInTheWorkingFolder) {
    testsupport::ScratchFolder folder;
    // Spaces, shell-like characters, embedded quotes, backslashes before quotes and at the end, an
    // empty word and non-ASCII UTF-8 must all survive Windows command-line quoting.
    const std::vector<std::string> words{"a b", "$HOME", "*", "\"q\"", "C:\\\\Tools", "", "end\\", "a\\\"b",
                                         "\xE4\xB8\xAD\xE6\x96\x87"};
    std::vector<std::string> arguments{"words", "words.txt"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    ASSERT_EQ(RunTool(arguments, folder.Path()).outcome, ToolOutcome::Exited);
    // The tool writes its working folder first, then each word in brackets, so an empty word shows
    // up as [].
    std::string expected = platform::Utf8FromPath(folder.Path()) + "\n";
    for (const std::string& word : words) expected += "[" + word + "]\n";
    EXPECT_EQ(ReadText(folder / "words.txt"), expected);
}

TEST(Win32ToolRunner, AToolThatRunsOverItsLimitIsEndedWithWhatItStarted) {
    testsupport::ScratchFolder folder;
    // The tool starts a child of its own that writes after the limit; the job ends both.
    const platform::ToolResult result =
        RunTool({"late", platform::Utf8FromPath(folder / "late.txt"), "1500"}, folder.Path(), 1000ms);
    EXPECT_EQ(result.outcome, ToolOutcome::TimedOut);
    // Waiting 2000 ms goes past the 1500 ms write, so a child that survived would have created the
    // file.
    std::this_thread::sleep_for(2000ms);
    EXPECT_FALSE(std::filesystem::exists(folder / "late.txt"));
}

TEST(Win32ToolRunner, StartsOnlyAnExistingRunnableProgramByItsFullPath) {
    testsupport::ScratchFolder folder;
    testsupport::WriteFileBytes(folder / "plain.txt", std::vector<std::uint8_t>{'h', 'i'});
    // A bare file name is not looked up on any search path, and a missing file, a text file or a
    // folder are not programs.
    const std::filesystem::path cases[] = {kTool.filename(), folder / "missing.exe", folder / "plain.txt",
                                           folder.Path()};
    for (const std::filesystem::path& program : cases)
        EXPECT_EQ(platform::SystemToolRunner().Run(program, {"exit", "0"}, folder.Path(), 5s).outcome,
                  ToolOutcome::NotStarted)
            << program;
    // A working folder that does not exist also keeps the tool from starting.
    EXPECT_EQ(RunTool({"exit", "0"}, folder / "missing", 5s).outcome, ToolOutcome::NotStarted);
}

// The pointer points into the vector, so it is only valid while the caller's vector is alive and
// unchanged.
const platform::ProcessInfo* FindById(const std::vector<platform::ProcessInfo>& processes, std::uint32_t id) {
    for (const auto& process : processes)
        if (process.id == id) return &process;
    return nullptr;
}

TEST(Win32ProcessTable, FindsAndEndsAGameProcessByItsExecutableName) {
    testsupport::ScratchFolder folder;
    // Copying the tool under another name lets the table be checked by executable name.
    const auto game = folder / "GRV.exe";
    std::filesystem::copy_file(kTool, game);
    testsupport::ChildProcess child(game, {"sleep", "30000"});

    platform::ProcessTable& table = platform::SystemProcessTable();
    const std::vector<platform::ProcessInfo> processes = table.List();
    const platform::ProcessInfo* found = FindById(processes, static_cast<std::uint32_t>(child.Id()));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->executableName, "GRV.exe");
    EXPECT_GE(found->threadCount, 1u);

    // A 20 ms wait times out on a child that sleeps 30 s.
    EXPECT_FALSE(table.WaitForExit(*found, 20ms)) << "still running";
    ASSERT_TRUE(table.End(*found));
    EXPECT_TRUE(table.WaitForExit(*found, 5s));
    // Once the process has gone, End finds nothing to end and reports false.
    EXPECT_FALSE(table.End(*found)) << "an ended process is not ended twice";
}

TEST(Win32ProcessTable, AProcessWithAnotherStartTimeIsNotEnded) {
    testsupport::ScratchFolder folder;
    std::filesystem::copy_file(kTool, folder / "GRV.exe");
    testsupport::ChildProcess child(folder / "GRV.exe", {"sleep", "30000"});
    platform::ProcessInfo stale;
    stale.id = static_cast<std::uint32_t>(child.Id());
    stale.startTime = 1;  // as if the id had been taken over by a later process
    EXPECT_FALSE(platform::SystemProcessTable().End(stale));
    // The start times differ, so the table treats the recorded process as gone even though a
    // process with that id is running.
    EXPECT_TRUE(platform::SystemProcessTable().WaitForExit(stale, 0ms)) << "that process has gone";
    EXPECT_FALSE(child.Reap());
}

TEST(Win32ProcessTable, ListsThisProgramUnderItsWindowsFileName) {
    const auto processes = platform::SystemProcessTable().List();
    // getpid comes from unistd.h and is cast to the table's 32-bit id.
    const platform::ProcessInfo* self = FindById(processes, static_cast<std::uint32_t>(::getpid()));
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->executableName, "platform_tests.exe");
}

TEST(Win32DynamicLibrary, LoadsOnlyByFullPathAndFindsExports) {
    // Only full paths are loaded; a bare name is refused before any search.
    EXPECT_FALSE(platform::DynamicLibrary::Load("kernel32.dll")) << "a bare name would be searched for";
    EXPECT_FALSE(platform::DynamicLibrary::Load("C:\\nonexistent\\ZERVLW_32.dll"));
    EXPECT_EQ(platform::SharedLibraryFileName("ZERVLW_32"), "ZERVLW_32.dll");
    // Loading the library by its full system path succeeds, and Symbol then finds a real export
    // and returns null for a name that is not exported.
    const auto library = platform::DynamicLibrary::Load("C:\\windows\\system32\\kernel32.dll");
    ASSERT_TRUE(library);
    EXPECT_NE(library->Symbol("GetTickCount"), nullptr);
    EXPECT_EQ(library->Symbol("NoSuchExport"), nullptr);
}

}  // namespace
