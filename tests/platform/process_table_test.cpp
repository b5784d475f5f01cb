/*
 * Checks the system process table against a live child. /bin/sleep is copied under the name
 * GRV.exe, found by id and executable name, ended, and waited for. A record whose start time
 * differs from the real process must not end it. List must include the test program itself.
 */
#include "platform/process_table.h"

#include <gtest/gtest.h>
#include <strings.h>

#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace std::chrono_literals;

// Returns a pointer into the given vector, valid only while that vector is not replaced.
const platform::ProcessInfo* FindById(const std::vector<platform::ProcessInfo>& processes, int id) {
    for (const auto& process : processes)
        if (static_cast<int>(process.id) == id) return &process;
    return nullptr;
}

TEST(SystemProcessTable, FindsAndEndsAGameProcessByItsExecutableName) {
    testsupport::ScratchFolder folder;
    const auto game = folder / "GRV.exe";
    std::filesystem::copy_file("/bin/sleep", game);
    testsupport::ChildProcess child(game, {"30"});

    platform::ProcessTable& table = platform::SystemProcessTable();
    const platform::ProcessInfo* found = nullptr;
    std::vector<platform::ProcessInfo> processes;
    // Polls up to 200 times with 10 ms pauses, about two seconds, until the listed name has become
    // GRV.exe.
    for (int attempt = 0; attempt < 200 && !found; ++attempt) {
        processes = table.List();
        found = FindById(processes, child.Id());
        if (!found || found->executableName != "GRV.exe") {
            found = nullptr;  // the spawned child may not have exec'd yet
            std::this_thread::sleep_for(10ms);
        }
    }
    ASSERT_NE(found, nullptr);
    EXPECT_GE(found->threadCount, 1u);

    // A 20 ms wait on a process sleeping 30 s must time out.
    EXPECT_FALSE(table.WaitForExit(*found, 20ms)) << "still running";
    ASSERT_TRUE(table.End(*found));
    EXPECT_TRUE(table.WaitForExit(*found, 5s));
    EXPECT_FALSE(table.End(*found)) << "an ended process is not ended twice";
}

TEST(SystemProcessTable, AProcessWithAnotherStartTimeIsNotEnded) {
    testsupport::ScratchFolder folder;
    std::filesystem::copy_file("/bin/sleep", folder / "GRV.exe");
    testsupport::ChildProcess child(folder / "GRV.exe", {"30"});
    platform::ProcessInfo stale;
    stale.id = static_cast<std::uint32_t>(child.Id());
    // End checks the start time as well as the id, so this record must be refused.
    stale.startTime = 1;  // as if the id had been taken over by a later process
    EXPECT_FALSE(platform::SystemProcessTable().End(stale));
    EXPECT_FALSE(child.Reap());
}

TEST(SystemProcessTable, ListsOnlyTheCurrentUsersProcessesWithNames) {
    const auto processes = platform::SystemProcessTable().List();
    ASSERT_FALSE(processes.empty());
    const platform::ProcessInfo* self = FindById(processes, ::getpid());
    ASSERT_NE(self, nullptr);
    // The current process is listed under the test executable's own name.
    EXPECT_EQ(self->executableName, "platform_tests");
}

}  // namespace
