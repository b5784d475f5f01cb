/*
 * Runs /bin/sh through SystemToolRunner to check how a started tool is reported. It covers the
 * exit status or a crash, arguments passed unchanged, the working folder, a time limit that also
 * ends the processes the tool started, and refusal of anything but an existing runnable file given
 * by full path. RunShell builds the sh -c argument list, and ReadText reads back what the scripts
 * wrote into a ScratchFolder.
 */
#include "platform/tool_runner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/scratch_folder.h"

namespace {

using namespace std::chrono_literals;
using platform::ToolOutcome;

const std::filesystem::path kShell = "/bin/sh";

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// With sh -c, the word after the script becomes $0, so "sh" fills that slot and the entries of
// `more` arrive as $1, $2 and so on; for example more = {"x"} gives the script $1 = x.
platform::ToolResult RunShell(const std::string& script, const std::vector<std::string>& more,
                              const std::filesystem::path& folder, std::chrono::milliseconds limit = 10s) {
    std::vector<std::string> arguments{"-c", script, "sh"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return platform::SystemToolRunner().Run(kShell, arguments, folder, limit);
}

TEST(ToolRunner, ReportsTheExitStatus) {
    testsupport::ScratchFolder folder;
    // 0 and 255 are the ends of the range an exit status carries, and 3 lies between; each must
    // come back as Exited with the same code.
    for (int code : {0, 3, 255}) {
        const platform::ToolResult result = RunShell("exit " + std::to_string(code), {}, folder.Path());
        EXPECT_EQ(result.outcome, ToolOutcome::Exited);
        EXPECT_EQ(result.exitCode, code);
    }
    // The shell sends itself SIGKILL, so it ends by a signal and not by exit, which the runner
    // must report as Crashed.
    EXPECT_EQ(RunShell("kill -9 $$", {}, folder.Path()).outcome, ToolOutcome::Crashed);
}

TEST(ToolRunner, ArgumentsArriveWordForWordInTheWorkingFolder) {
    testsupport::ScratchFolder folder;
    // A shell parsing a command line would change each word: the space splits, $HOME expands, *
    // globs, quotes and backslashes are consumed and the empty word vanishes. Here each must print
    // back unchanged in brackets.
    const std::vector<std::string> words{"a b", "$HOME", "*", "\"q\"", "C:\\\\Tools", ""};
    const platform::ToolResult result =
        RunShell("pwd > where.txt; for w in \"$@\"; do printf '[%s]\\n' \"$w\"; done > words.txt", words,
                 folder.Path());
    ASSERT_EQ(result.outcome, ToolOutcome::Exited);
    EXPECT_EQ(ReadText(folder / "words.txt"), "[a b]\n[$HOME]\n[*]\n[\"q\"]\n[C:\\\\Tools]\n[]\n");
    std::string where = ReadText(folder / "where.txt");
    ASSERT_FALSE(where.empty());
    where.pop_back();  // the line feed
    EXPECT_EQ(std::filesystem::path(where), std::filesystem::canonical(folder.Path()));
}

TEST(ToolRunner, AToolThatRunsOverItsLimitIsEndedWithWhatItStarted) {
    testsupport::ScratchFolder folder;
    const auto start = std::chrono::steady_clock::now();
    // The shell starts a child of its own; ending only the shell would leave it to write.
    const platform::ToolResult result =
        RunShell("(sleep 0.4; echo late > late.txt) & wait", {}, folder.Path(), 50ms);
    EXPECT_EQ(result.outcome, ToolOutcome::TimedOut);
    // The runner must return soon after the 50 ms limit, long before the child's 400 ms sleep
    // ends, so it did not wait for the child.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 300ms);
    // 700 ms outlasts the child's 400 ms sleep, so late.txt would exist by now had the child
    // outlived the shell.
    std::this_thread::sleep_for(700ms);
    EXPECT_FALSE(std::filesystem::exists(folder / "late.txt"));
}

TEST(ToolRunner, StartsOnlyAnExistingRunnableProgramByItsFullPath) {
    testsupport::ScratchFolder folder;
    testsupport::WriteFileBytes(folder / "plain.txt", std::vector<std::uint8_t>{'h', 'i'});
    // A bare name and a relative path are refused even though /bin/sh exists, so no search takes
    // place; a missing file, a text file and a folder are refused as well.
    const std::filesystem::path cases[] = {"sh", "bin/sh", folder / "missing", folder / "plain.txt",
                                           folder.Path()};
    for (const std::filesystem::path& program : cases)
        EXPECT_EQ(platform::SystemToolRunner().Run(program, {}, folder.Path(), 5s).outcome,
                  ToolOutcome::NotStarted)
            << program;
    // A missing working folder stops the start even for a runnable program.
    EXPECT_EQ(platform::SystemToolRunner().Run(kShell, {"-c", "exit 0"}, folder / "missing", 5s).outcome,
              ToolOutcome::NotStarted);
}

TEST(ToolRunner, ProgramNamesFollowThePlatform) {
#ifdef _WIN32
    EXPECT_EQ(platform::ExecutableFileName("texconv"), "texconv.exe");
#else
    EXPECT_EQ(platform::ExecutableFileName("texconv"), "texconv");
#endif
}

}  // namespace
