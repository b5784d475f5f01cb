#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/path_text.h"
#include "platform/process_table.h"
#include "tests/support/child_process.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"
#include "workbench/core/game_process_guard.h"

namespace {

using namespace std::chrono_literals;

// A program that sleeps for a minute, to be copied as the game.
#ifdef _WIN32
const std::filesystem::path kSleeper = platform::PathFromUtf8(QUARNEL_TEST_TOOL);
const std::vector<std::string> kSleepAMinute{"sleep", "60000"};
#else
const std::filesystem::path kSleeper = "/bin/sleep";
const std::vector<std::string> kSleepAMinute{"60"};
#endif

// The system's table seen through one process only: tests may run as a user whose other
// processes are none of their business.
class OneProcessTable final : public platform::ProcessTable {
public:
    explicit OneProcessTable(int id) : m_id(static_cast<std::uint32_t>(id)) {}

    std::vector<platform::ProcessInfo> List() override {
        std::vector<platform::ProcessInfo> own;
        for (platform::ProcessInfo& process : m_system.List())
            if (process.id == m_id) own.push_back(std::move(process));
        return own;
    }
    bool End(const platform::ProcessInfo& process) override { return m_system.End(process); }
    bool WaitForExit(const platform::ProcessInfo& process, std::chrono::milliseconds limit) override {
        return m_system.WaitForExit(process, limit);
    }

private:
    std::uint32_t m_id;
    platform::ProcessTable& m_system = platform::SystemProcessTable();
};

TEST(GameProcessGuardOnTheSystem, EndsARunningGameAfterTheUserAgreed) {
    testsupport::ScratchFolder folder;
    const std::filesystem::path game = folder / "GRV.exe";
    std::filesystem::copy_file(kSleeper, game);
    testsupport::ChildProcess child(game, kSleepAMinute);
    OneProcessTable table(child.Id());
    // The child is listed under its own name only once it has started the program.
    for (int attempt = 0; attempt < 300 && workbench::FindProcessesByName(table, "GRV.exe").empty();
         ++attempt)
        std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(workbench::FindProcessesByName(table, "GRV.exe").empty());

    testsupport::RecordingMessageSink sink;
    sink.Answer(platform::MessageAnswer::Yes);
    workbench::GameProcessGuard guard(table, [](std::chrono::milliseconds) {});
    guard.Run();

    EXPECT_EQ(sink.shown.size(), 2u) << "the question and the notice, no warning";
    bool reaped = false;
    for (int attempt = 0; attempt < 500 && !reaped; ++attempt) {
        reaped = child.Reap();
        if (!reaped) std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(reaped) << "the game has ended";
}

}  // namespace
