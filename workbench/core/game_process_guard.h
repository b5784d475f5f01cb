#pragma once
// Before a data file is opened, the running game is looked for and, when the user agreed once,
// ended, so that the game does not hold or overwrite the files being changed.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/process_table.h"

namespace workbench {

// The user's answer, asked once per program run at the first opening that finds the game.
enum class GuardChoice : std::int32_t { NotAsked = 0, EndGame = 1, LeaveRunning = 2 };

// Every live process of `table` whose executable is named `name` (letter case ignored). An entry
// without threads has already ended and does not count.
std::vector<platform::ProcessInfo> FindProcessesByName(platform::ProcessTable& table, std::string_view name);

class GameProcessGuard {
public:
    using Pause = std::function<void(std::chrono::milliseconds)>;

    // How long an ended game may take to go, and the pause that lets it release its files.
    static constexpr std::chrono::milliseconds kExitLimit{10000};
    static constexpr std::chrono::milliseconds kSettlePause{1000};

    explicit GameProcessGuard(platform::ProcessTable& table, Pause pause = SleepFor);

    // The step before every opening of a data file; the opening goes on afterwards in every case.
    void Run();

    GuardChoice Choice() const { return m_choice; }

private:
    static void SleepFor(std::chrono::milliseconds duration);
    void AskOnce();
    // True when every running game was ended and has gone.
    bool EndRunningGames();

    platform::ProcessTable& m_table;
    Pause m_pause;
    GuardChoice m_choice = GuardChoice::NotAsked;
};

}  // namespace workbench
