/*
 * Drives the game-process guard against a fake process table and a recording message sink,
 * checking what it asks, shows and ends. Each test fills the table with live processes and sets
 * the answer the sink will give. It then runs the guard once or more and reads back the messages
 * shown, the End requests, the wait limits and the pauses the guard asked for. Switches and hooks
 * on the fake stage refused ends, processes that outlive the wait, reused ids, and a game that
 * quits while the question is open.
 */
#include "workbench/core/game_process_guard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "content/translate.h"
#include "tests/support/child_process.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"
#include "tests/workbench/fake_process_table.h"

namespace {

using namespace std::chrono_literals;
using platform::MessageAnswer;
using testsupport::MakeProcess;
using workbench::GameProcessGuard;
using workbench::GuardChoice;

// The texts the guard shows are compared word for word. With no translator set, they come out
// exactly as written here.
const char* const kQuestion =
    "选择\"是\"关闭游戏。\n选择\"否\"不关闭，但要保证用的文件游戏不会使用，该选项不会再出现，小白勿选！";
const char* const kWillEndNotice =
    "在选择文件时，如果检测到游戏正在运行会自动关闭，该选项不会再出现，直到重启工具！";
const char* const kLeftRunningNotice = "游戏正在运行不会自动关闭，该选项不会再出现，直到重启工具！";
const char* const kNotEndedWarning = "游戏未能关闭！请手动关闭游戏，以免游戏使用正在修改的文件。";

// A new fixture is built for each test. The guard's pause callback only records the duration it
// was given, so no test actually sleeps.
class GuardTest : public ::testing::Test {
protected:
    GameProcessGuard MakeGuard() {
        return GameProcessGuard(table, [this](std::chrono::milliseconds pause) { pauses.push_back(pause); });
    }

    std::vector<std::string> ShownTexts() const {
        std::vector<std::string> texts;
        for (const platform::Message& message : sink.shown) texts.push_back(message.text);
        return texts;
    }

    testsupport::FakeProcessTable table;
    testsupport::RecordingMessageSink sink;
    std::vector<std::chrono::milliseconds> pauses;
};

// A game counts only when a listed name equals GRV.exe and the entry still has threads. The
// fixture's table, sink and pauses carry across the cases, so the checks also prove that nothing
// builds up between runs.
TEST_F(GuardTest, WithoutARunningGameNothingIsAskedOrEnded) {
    const std::vector<std::vector<platform::ProcessInfo>> cases = {
        {},
        {MakeProcess(10, "bash", 1), MakeProcess(11, "GRV.exe.bak", 1), MakeProcess(12, "xGRV.exe", 1)},
        {MakeProcess(20, "GRV.exe", 1, 0)},  // an entry without threads has ended already
    };
    for (const auto& processes : cases) {
        table.live = processes;
        GameProcessGuard guard = MakeGuard();
        guard.Run();
        EXPECT_TRUE(sink.shown.empty());
        EXPECT_TRUE(table.endRequests.empty());
        EXPECT_TRUE(pauses.empty());
        EXPECT_EQ(guard.Choice(), GuardChoice::NotAsked);
    }
}

TEST_F(GuardTest, TheQuestionIsAYesNoBoxWithoutIconAndItsTextsAreTranslated) {
    // Every translated text gets the prefix [en], so the test can tell translated texts from raw
    // ones. The translator is cleared right after the run so that later tests see plain texts.
    content::SetTranslator([](std::string_view text) { return "[en]" + std::string(text); });
    table.live = {MakeProcess(7, "grv.EXE", 1)};
    sink.Answer(MessageAnswer::No);
    MakeGuard().Run();
    content::SetTranslator({});

    ASSERT_EQ(sink.shown.size(), 2u);
    const platform::Message& question = sink.shown[0];
    // The question is owned by the calling window and offers Yes and No with no icon. The notice
    // that follows is an application-wide box with only OK.
    EXPECT_EQ(question.form, platform::MessageForm::Owned);
    EXPECT_EQ(question.buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(question.icon, platform::MessageIcon::None);
    EXPECT_EQ(question.caption, "[en]游戏正在运行！");
    EXPECT_EQ(question.text, std::string("[en]") + kQuestion);
    const platform::Message& notice = sink.shown[1];
    EXPECT_EQ(notice.form, platform::MessageForm::Application);
    EXPECT_EQ(notice.buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(notice.text, std::string("[en]") + kLeftRunningNotice);
}

TEST_F(GuardTest, AfterNoTheGameIsLeftRunningAndNothingIsShownAgain) {
    table.live = {MakeProcess(7, "GRV.exe", 1)};
    sink.Answer(MessageAnswer::No);
    GameProcessGuard guard = MakeGuard();
    guard.Run();
    guard.Run();
    guard.Run();
    // A No answer is remembered: the second and third runs neither ask again nor show anything,
    // and no process is ever told to end.
    EXPECT_EQ(guard.Choice(), GuardChoice::LeaveRunning);
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{kQuestion, kLeftRunningNotice}));
    EXPECT_TRUE(table.endRequests.empty());
    EXPECT_TRUE(pauses.empty());
}

// A Yes answer ends the game at once, with one wait of ten seconds and then one pause of a second.
// The bash process is left untouched.
TEST_F(GuardTest, AfterYesEveryOpeningEndsTheGameWithoutAskingAgain) {
    table.live = {MakeProcess(7, "GRV.exe", 100), MakeProcess(8, "bash", 100)};
    sink.Answer(MessageAnswer::Yes);
    GameProcessGuard guard = MakeGuard();
    guard.Run();
    EXPECT_EQ(guard.Choice(), GuardChoice::EndGame);
    ASSERT_EQ(table.ended.size(), 1u);
    EXPECT_EQ(table.ended[0].id, 7u);
    EXPECT_EQ(table.waitLimits, (std::vector<std::chrono::milliseconds>{10s}));
    EXPECT_EQ(pauses, (std::vector<std::chrono::milliseconds>{1000ms}));

    // A new instance, with a new id and start time, is ended on the next run without asking again.
    // The run after that finds no game and adds no pause, so the count of pauses stays at two.
    table.live.push_back(MakeProcess(9, "GRV.exe", 300));  // the game was started again
    guard.Run();
    guard.Run();  // and is not running at this opening
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{kQuestion, kWillEndNotice}));
    ASSERT_EQ(table.ended.size(), 2u);
    EXPECT_EQ(table.ended[1].id, 9u);
    EXPECT_EQ(table.live.size(), 1u) << "bash is left alone";
    EXPECT_EQ(pauses.size(), 2u);
}

TEST_F(GuardTest, EveryRunningInstanceIsEnded) {
    table.live = {MakeProcess(7, "GRV.exe", 100), MakeProcess(12, "GRV.EXE", 200)};
    sink.Answer(MessageAnswer::Yes);
    MakeGuard().Run();
    EXPECT_EQ(table.ended.size(), 2u);
    EXPECT_TRUE(table.live.empty());
    // Both copies are told to end before any wait begins. Each wait records how many End calls
    // came before it, and both waits record two.
    EXPECT_EQ(table.endRequestsAtWait, (std::vector<std::size_t>{2, 2})) << "both told to end before waiting";
    EXPECT_EQ(ShownTexts().size(), 2u) << "no warning";
}

TEST_F(GuardTest, AGameThatCouldNotBeEndedGivesAWarningAndTheOpeningGoesOn) {
    struct Case {
        const char* name;
        bool endSucceeds;
        bool exitsWhenEnded;
    };
    // There are two ways of failing: End is refused, or End is accepted while the process stays
    // listed. Either way a third message, a warning, follows the question and the notice. The
    // single pause still comes, so the run goes on.
    for (const Case& failure :
         {Case{"ending refused", false, true}, Case{"outlives the wait", true, false}}) {
        SCOPED_TRACE(failure.name);
        sink.shown.clear();
        pauses.clear();
        table.live = {MakeProcess(7, "GRV.exe", 100)};
        table.endSucceeds = failure.endSucceeds;
        table.exitsWhenEnded = failure.exitsWhenEnded;
        sink.Answer(MessageAnswer::Yes);
        MakeGuard().Run();
        ASSERT_EQ(sink.shown.size(), 3u);
        const platform::Message& warning = sink.shown[2];
        EXPECT_EQ(warning.text, kNotEndedWarning);
        EXPECT_EQ(warning.form, platform::MessageForm::Application);
        EXPECT_EQ(warning.icon, platform::MessageIcon::Warning);
        EXPECT_EQ(pauses.size(), 1u);
    }
}

// The fake identifies a process by its id and start time together. The process now under id 7
// started at 500, not 100, so it is not ended. Because the game that was first found is gone, the
// run reports no failure either.
TEST_F(GuardTest, AnIdTakenOverByAnotherProcessIsNotEnded) {
    table.live = {MakeProcess(7, "GRV.exe", 100)};
    // Between the search and the ending, the game ends and a new process gets its id.
    table.beforeEnd = [this] { table.live = {MakeProcess(7, "GRV.exe", 500)}; };
    sink.Answer(MessageAnswer::Yes);
    MakeGuard().Run();
    EXPECT_TRUE(table.ended.empty());
    ASSERT_EQ(table.live.size(), 1u);
    EXPECT_EQ(table.live[0].startTime, 500u);
    EXPECT_EQ(ShownTexts().size(), 2u) << "the game that was found has gone: no warning";
}

// The second listing, taken after the user has answered, finds nothing, so no End is sent. The
// question, the notice and the pause still happen.
TEST_F(GuardTest, AGameThatEndedWhileTheQuestionStoodOpenIsNotLookedFor) {
    table.live = {MakeProcess(7, "GRV.exe", 100)};
    table.beforeListing = [this](int listing) {
        if (listing == 2) table.live.clear();
    };
    sink.Answer(MessageAnswer::Yes);
    MakeGuard().Run();
    EXPECT_TRUE(table.endRequests.empty());
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{kQuestion, kWillEndNotice}));
    EXPECT_EQ(pauses.size(), 1u);
}

}  // namespace
