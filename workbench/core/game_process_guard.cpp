/*
 * Finds running copies of the game executable in a process table and, after asking the user once
 * per guard, ends them and waits for them to exit before a data file is opened. Run drives the
 * steps: a search, then the single question whose answer is kept in m_choice, then ending the
 * games and a settle pause through m_pause. m_pause defaults to a real sleep and can be replaced
 * when the guard is constructed.
 */
#include "workbench/core/game_process_guard.h"

#include <thread>

#include "content/failure_boxes.h"
#include "content/translate.h"
#include "platform/ascii_case.h"
#include "platform/message_sink.h"
#include "workbench/core/game_executable.h"

namespace workbench {
namespace {

}  // namespace

std::vector<platform::ProcessInfo> FindProcessesByName(platform::ProcessTable& table, std::string_view name) {
    std::vector<platform::ProcessInfo> found;
    for (platform::ProcessInfo& process : table.List())
        if (process.threadCount > 0 && platform::EqualsIgnoringAsciiCase(process.executableName, name))
            found.push_back(std::move(process));
    return found;
}

GameProcessGuard::GameProcessGuard(platform::ProcessTable& table, Pause pause)
    : m_table(table), m_pause(std::move(pause)) {}

void GameProcessGuard::SleepFor(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

void GameProcessGuard::Run() {
    // With no game running, nothing is asked and m_choice stays as it is, so the question waits
    // for the first opening that does find the game.
    if (FindProcessesByName(m_table, kGameExecutableName).empty()) return;
    if (m_choice == GuardChoice::NotAsked) AskOnce();
    // After a LeaveRunning answer, every later run stops here without asking again.
    if (m_choice != GuardChoice::EndGame) return;
    if (!EndRunningGames())
        content::ShowWarning("游戏未能关闭！请手动关闭游戏，以免游戏使用正在修改的文件。");
    // The pause follows even when ending failed, giving whatever did exit time to release its
    // files.
    m_pause(kSettlePause);
}

void GameProcessGuard::AskOnce() {
    platform::Message question;
    question.form = platform::MessageForm::Owned;
    question.caption = content::Translate("游戏正在运行！");
    question.text = content::Translate(
        "选择\"是\"关闭游戏。\n选择\"否\"不关闭，但要保证用的文件游戏不会使用，该选项不会再出现，小白勿选！");
    question.buttons = platform::MessageButtons::YesNo;
    question.icon = platform::MessageIcon::None;
    // Any answer but Yes, including a closed box, is stored as LeaveRunning.
    if (platform::ShowMessage(question) == platform::MessageAnswer::Yes) {
        m_choice = GuardChoice::EndGame;
        content::ShowWarning(
            "在选择文件时，如果检测到游戏正在运行会自动关闭，该选项不会再出现，直到重启工具！");
    } else {
        m_choice = GuardChoice::LeaveRunning;
        content::ShowWarning("游戏正在运行不会自动关闭，该选项不会再出现，直到重启工具！");
    }
}

bool GameProcessGuard::EndRunningGames() {
    // Searched again: the question may have stood open for a while, and the game with it.
    const std::vector<platform::ProcessInfo> games = FindProcessesByName(m_table, kGameExecutableName);
    std::vector<bool> endRequested;
    for (const platform::ProcessInfo& game : games) endRequested.push_back(m_table.End(game));
    // All were told to end before the first wait, so they go together. One that could not be
    // ended may still have gone by itself.
    bool allGone = true;
    // For two games where End succeeded only for the first, the first gets up to kExitLimit and
    // the second a zero wait that only checks whether it has already gone.
    for (std::size_t index = 0; index < games.size(); ++index) {
        const std::chrono::milliseconds limit =
            endRequested[index] ? kExitLimit : std::chrono::milliseconds(0);
        // WaitForExit is called before the && so that every game is still waited on after one of
        // them fails.
        allGone = m_table.WaitForExit(games[index], limit) && allGone;
    }
    return allGone;
}

}  // namespace workbench
