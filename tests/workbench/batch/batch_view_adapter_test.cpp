// A batch import on its own thread driving the real preview through the UI invoker, with the
// test's thread as the UI thread: every view request and progress report runs there, the
// workbench is busy (no command, no close) until the reopen, and the import is in the archive.
#include "workbench/core/batch_view_adapter.h"

#include <gtest/gtest.h>

#include "content/batch/batch_state.h"
#include "content/batch/batch_thread.h"
#include "content/frames/shown_frame_node.h"
#include "content/sounds/sound_stream.h"
#include "platform/ui_invoker.h"
#include "tests/fixtures/ogg_builder.h"
#include "tests/support/queued_ui_thread.h"
#include "tests/workbench/preview_fixture.h"
#include "workbench/core/close_request.h"
#include "workbench/core/command_rules.h"

namespace {

// Reports on the UI thread, as the progress dialog does, and notes what the UI thread saw.
class UiThreadProgress final : public content::BatchProgress {
  public:
    void ShowStatus(const std::string& text) override {
        platform::InvokeOnUiThread([&] {
            statuses.push_back(text);
            busyAtEveryStatus = busyAtEveryStatus && workbench::g_bBusy;
            closeAllowedAtSomeStatus = closeAllowedAtSomeStatus || workbench::MainWindowMayClose();
            commandAllowedAtSomeStatus =
                commandAllowedAtSomeStatus ||
                workbench::Allows(workbench::Rule::Always, workbench::WhenBusy::Refused);
        });
    }
    void ShowProgress() override {}
    void SetRange(std::uint32_t) override {}
    void SetPosition(std::uint32_t) override {}
    void Finished() override {
        platform::InvokeOnUiThread([&] { ++finished; });
    }

    std::vector<std::string> statuses;
    bool busyAtEveryStatus = true;
    bool closeAllowedAtSomeStatus = false;
    bool commandAllowedAtSomeStatus = false;
    int finished = 0;
};

class BatchOnTheView : public testsupport::PreviewTest {
  protected:
    testsupport::QueuedUiThread ui;
};

TEST_F(BatchOnTheView, ASoundImportRunsEveryViewRequestOnTheUiThreadAndEndsReopened) {
    OpenArchive();
    const fixtures::Bytes newOgg = fixtures::EncodeOggVorbis({2, 11025, 3000, 660.0f});
    testsupport::ScratchFolder mods;
    testsupport::WriteFileBytes(mods / "00000002_00001.OGG", newOgg);
    content::BatchRequest request;
    request.bBatchImport = true;
    request.nBatchKind = static_cast<std::uint32_t>(content::BatchKind::Sounds);
    request.strBatchFolder = platform::Utf8FromPath(mods.Path());
    content::BatchCounters counters;

    workbench::BatchViewAdapter adapter(view);
    UiThreadProgress progress;
    // As the progress dialog's start button makes it, from the view's state.
    content::OpenArchive& archive = view.Archive();
    content::BatchContext context{adapter,
                                  progress,
                                  request,
                                  archive.File(),
                                  program.Path(),
                                  {},
                                  archive.archiveIndex,
                                  archive.nCurPack,
                                  archive.curPack,
                                  workbench::g_bBusy,
                                  counters};
    content::BatchRunner runner;
    ASSERT_TRUE(runner.Start(context));
    while (runner.Running()) ui.invoker.RunPending(std::chrono::milliseconds(10));
    runner.Join();
    ui.invoker.RunPending();  // the posted reopen

    EXPECT_EQ(progress.finished, 1);
    // The four steps and one count of each pack begun.
    EXPECT_EQ(progress.statuses.size(), 4u + archive.nPackCount);
    EXPECT_TRUE(progress.busyAtEveryStatus);
    EXPECT_FALSE(progress.closeAllowedAtSomeStatus);
    EXPECT_FALSE(progress.commandAllowedAtSomeStatus);
    ASSERT_EQ(messages.shown.size(), progress.statuses.size() + 1)
        << "one close refusal per status, then the import's result";
    EXPECT_EQ(messages.shown.back().text, "导入结果：导入 1 个文件，拒绝 0 个，重构 1 个数据包。");
    EXPECT_FALSE(workbench::g_bBusy);
    EXPECT_TRUE(workbench::g_bFileOpen);
    EXPECT_EQ(archive.nCurPack, 1u);
    EXPECT_FALSE(std::filesystem::exists(TempPackFolder() / "00000001.sbd"));

    archive.nCurPack = 2;
    view.LoadCurrentPack();
    const engine::PackNode* sound = archive.curPack.Resolve(archive.curPack.sounds.at(0));
    EXPECT_EQ(content::UnwrapSoundStream(content::NodeBytes(*sound)), newOgg);
}

}  // namespace
