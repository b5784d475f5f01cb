// The batch thread: which worker a request runs, the display told at the end whatever ran, and
// one batch at a time.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "tests/content/batch/batch_test_support.h"

namespace batchtest {
namespace {

TEST(BatchThread, RunsTheImportOfItsKindAndAlwaysReportsTheEnd) {
    struct Case {
        bool import;
        std::uint32_t kind;
        bool runsAnImport;
    };
    const Case cases[] = {
        {true, 0, true},   {true, 1, true},   {true, 2, true},   {true, 3, true},   {true, 4, false},
        {false, 0, false}, {false, 1, false}, {false, 2, false}, {false, 3, false}, {false, 99, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.import << " " << c.kind);
        BatchGame game(false);
        game.request.nRangeFirst = 1;  // as the export dialog leaves it
        game.request.nRangeLast = game::kPackCount;
        game.Run(static_cast<content::BatchKind>(c.kind), c.import);
        EXPECT_EQ(game.progress.finished, 1);
        // An empty batch folder and no temporary pack: an import still commits, and says that
        // the folder held nothing to import.
        EXPECT_EQ(game.progress.statuses, c.runsAnImport ? FullImportStatuses() : std::vector<std::string>{});
        EXPECT_EQ(ShownTexts(game.sink),
                  c.runsAnImport ? std::vector<std::string>{"文件夹中没有可导入的文件：" +
                                                            platform::Utf8FromPath(game.mods.Path())}
                                 : std::vector<std::string>{});
        EXPECT_FALSE(game.busy);
    }
}

TEST(BatchThread, AWorkerThatFailsStillEndsTheBatchAndGivesTheCommandsBack) {
    BatchGame game(false);
    game.WriteModFile("00000002_00001.g1m", fixtures::PatternBytes(10, 1));
    game.view.afterLoad = [](std::uint32_t) { throw std::runtime_error("the view has gone"); };

    game.Run(content::BatchKind::Models);

    EXPECT_EQ(game.progress.finished, 1);
    EXPECT_FALSE(game.busy);
    EXPECT_EQ(game.view.calls, (std::vector<std::string>{"clear", "load 2", "resume"}));
    EXPECT_EQ(game.StoredEntries()[1], game.plainPacks[1]);
}

// An export never turned the commands off, and it edits nothing: a failure gives back no save
// or revert that the load of its pack did not give.
TEST(BatchThread, AnExportThatFailsEndsTheBatchAndLeavesTheCommandsAsLoaded) {
    BatchGame game(false);
    game.request.nRangeFirst = 1;
    game.request.nRangeLast = game::kPackCount;
    game.view.afterLoad = [](std::uint32_t) { throw std::runtime_error("the view has gone"); };

    game.Run(content::BatchKind::Models, false);

    EXPECT_EQ(game.progress.finished, 1);
    EXPECT_FALSE(game.busy);
    EXPECT_EQ(game.view.calls, (std::vector<std::string>{"load 1"}));
}

// Holds the batch thread inside its first status until the test lets it go.
class GatedProgress final : public content::BatchProgress {
  public:
    void ShowStatus(const std::string&) override {
        std::unique_lock<std::mutex> held(lock);
        entered = true;
        changed.notify_all();
        changed.wait(held, [this] { return released; });
    }
    void ShowProgress() override {}
    void SetRange(std::uint32_t) override {}
    void SetPosition(std::uint32_t) override {}
    void Finished() override {}

    void WaitUntilEntered() {
        std::unique_lock<std::mutex> held(lock);
        changed.wait(held, [this] { return entered; });
    }
    void Release() {
        const std::lock_guard<std::mutex> held(lock);
        released = true;
        changed.notify_all();
    }

    std::mutex lock;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
};

TEST(BatchThread, ASecondBatchIsRefusedWhileOneRuns) {
    BatchGame game(false);
    GatedProgress gate;
    game.request.bBatchImport = true;
    game.request.nBatchKind = static_cast<std::uint32_t>(content::BatchKind::Models);
    content::BatchContext context{game.view,           gate,          game.request,      game.file,
                                  game.program.Path(), game.settings, game.archiveIndex, game.shownPack,
                                  game.curPack,        game.busy,     game.counters};
    content::BatchRunner runner;
    ASSERT_TRUE(runner.Start(context));
    gate.WaitUntilEntered();
    EXPECT_TRUE(runner.Running());
    EXPECT_TRUE(game.busy);
    EXPECT_FALSE(runner.Start(context));
    gate.Release();
    runner.Join();
    EXPECT_FALSE(runner.Running());
    EXPECT_FALSE(game.busy);
    EXPECT_TRUE(runner.Start(context));  // the next batch may start once this one has ended
    runner.Join();
}

}  // namespace
}  // namespace batchtest
