// The batch's new texts as an English user reads them, through the shipped table: the closing
// lines of a batch, the failure list and the export dialog's folder messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/batch/batch_report.h"
#include "content/frames/frame_messages.h"
#include "content/translate.h"
#include "platform/path_text.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"
#include "workbench/core/batch_dialogs.h"
#include "workbench/core/translate.h"
#include "workbench/core/workbench_globals.h"

namespace {

// Copies the shipped English table into a scratch program folder's Plugins directory and chooses
// English before installing the translator, so every text below goes through that file.
class EnglishBatchTexts : public ::testing::Test {
  protected:
    EnglishBatchTexts() {
        workbench::ResetWorkbenchGlobals();
        workbench::ResetTranslationForTests();
        std::filesystem::create_directories(folder / "Plugins");
        std::filesystem::copy_file(std::filesystem::path(QUARNEL_SOURCE_DIR) / "resources" / "langeng.json",
                                   folder / "Plugins" / "langeng.json");
        workbench::g_bEnglish = true;
        workbench::InstallTranslator();
    }
    // Clears the content translator as well as the workbench one, so later tests see untranslated
    // texts again.
    ~EnglishBatchTexts() override {
        content::SetTranslator({});
        workbench::ResetTranslationForTests();
        workbench::ResetWorkbenchGlobals();
    }

    testsupport::ScratchProgramFolder folder;
    testsupport::ScratchFolder batch;
    testsupport::RecordingMessageSink messages;
};

// The refused count in the result line, 2, is not set by hand; it comes from the two Fail calls,
// while files and packs come from the counters.
TEST_F(EnglishBatchTexts, TheClosingLinesAndTheListAreInEnglish) {
    content::BatchReport report(batch.Path());
    report.filesDone = 3;
    report.packsWritten = 2;
    report.Fail(batch / "00000001_00002.bmp", content::kFileUnreadableText);
    // The third argument fills the placeholder of the refused-format text, producing "...not
    // supported: PSD".
    report.Fail(batch / "00000003_00001.png", content::kRefusedPictureFormatText, "PSD");
    EXPECT_EQ(content::ImportResultLine(report),
              "Import result: 3 files imported, 2 refused, 2 packs rebuilt.");
    // Values fill the placeholders in order: 4/9 packs done, 12 exported, 0 failed.
    EXPECT_EQ(content::FormatTranslated(content::kExportAbortedText, {4, 9, 12, 0}),
              "Export aborted: 4/9 packs done, 12 files exported, 0 failed.");
    EXPECT_EQ(content::FormatTranslated(content::kExportResultText, {5, 1}),
              "Export result: 5 files exported, 1 failed.");
    // The list is written inside the report's own folder under a fixed name; the returned text
    // gives the count and this path.
    const std::filesystem::path list = batch / "quarnel-import-failures.txt";
    EXPECT_EQ(report.WriteFailureList(content::kImportFailureListName),
              "2 items failed; their list is written to:\n " + platform::Utf8FromPath(list));
    const std::vector<std::uint8_t> listed = testsupport::ReadFileBytes(list);
    // Each line holds only the file name, not its folder, then a tab and the translated reason.
    EXPECT_EQ(std::string(listed.begin(), listed.end()),
              "00000001_00002.bmp\tThe file cannot be read!\n"
              "00000003_00001.png\tThis picture format is not supported: PSD\n");
    // Building the report and its list shows no message; the texts are only returned for the
    // caller to show.
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(EnglishBatchTexts, TheExportDialogSaysWhatIsWrongWithTheFolder) {
    testsupport::WriteFileBytes(batch / "file.bin", std::vector<std::uint8_t>{1});
    workbench::BatchParameters parameters;
    // An empty folder, then a path to a file; each refusal adds exactly one message, in call
    // order.
    EXPECT_FALSE(workbench::AcceptExportDialog({{true, false, false, false}, "1", "1", ""}, parameters));
    EXPECT_FALSE(workbench::AcceptExportDialog(
        {{true, false, false, false}, "1", "1", platform::Utf8FromPath(batch / "file.bin")}, parameters));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, "Please enter a folder!\n ");
    EXPECT_EQ(messages.shown[1].text, "The path names a file, not a folder!\n ");
}

}  // namespace
