// The batch parameter dialogs' OK rules and the progress dialog's range and text, headless.
#include "workbench/core/batch_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/path_text.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"
#include "workbench/core/translate.h"
#include "workbench/core/workbench_globals.h"

namespace {

using workbench::BatchParameters;
using workbench::KindRadios;

// The four radio buttons in kind order; the first selected index is the kind, so these give kinds
// 0 and 2 as asserted below.
constexpr KindRadios kPictures = {true, false, false, false};
constexpr KindRadios kDataBlocks = {false, false, true, false};

// `count` trailing separators of this platform, the ones the dialogs remove.
std::string Separators(std::size_t count) { return std::string(count, platform::kPathSeparator); }

// Flattens the recorded messages to their texts, so a test can compare the whole sequence with one
// assertion.
std::vector<std::string> Texts(const testsupport::RecordingMessageSink& sink) {
    std::vector<std::string> texts;
    for (const platform::Message& message : sink.shown) texts.push_back(message.text);
    return texts;
}

class BatchDialogs : public ::testing::Test {
  protected:
    // Globals and translation are reset so the dialogs' untranslated source texts are what the
    // tests compare against.
    BatchDialogs() {
        workbench::ResetWorkbenchGlobals();
        workbench::ResetTranslationForTests();
    }
    ~BatchDialogs() override { workbench::ResetTranslationForTests(); }

    // The scratch folder as UTF-8 with no trailing separator; an accepted folder is expected to
    // equal this once its separators are trimmed.
    std::string Folder() const { return platform::Utf8FromPath(scratch.Path()); }

    testsupport::ScratchFolder scratch;
    testsupport::RecordingMessageSink sink;
};

TEST_F(BatchDialogs, ExportRangeIsClampedToThePacksOfTheFile) {
    struct Case {
        const char* first;
        const char* last;
        std::uint32_t packs;
        std::uint32_t wantFirst;
        std::uint32_t wantLast;
    };
    // Traced rules: an empty or zero first becomes 1; a first that is negative or past the pack
    // count becomes the count; a last below the first becomes the first; a negative or oversized
    // last becomes the count. So "-1","4" gives 10,10, and "4x","6 " keeps the leading digits,
    // 4,6.
    const Case cases[] = {
        {"0", "0", 10, 1, 1},
        {"5", "3", 10, 5, 5},
        {"20", "30", 10, 10, 10},
        {"2", "7", 10, 2, 7},
        {"-1", "4", 10, 10, 10},
        {"3", "-2", 10, 3, 10},
        {"", "", 10, 1, 1},
        {"4x", "6 ", 10, 4, 6},
        {"99999999999", "1", 10, 10, 10},
        {"1", "99999999999", 10, 1, 10},
    };
    for (const Case& c : cases) {
        // false selects the export rules; only an export reads the range texts.
        const workbench::BatchRange range = workbench::PrepareBatchRange(false, c.first, c.last, c.packs);
        EXPECT_EQ(range.first, c.wantFirst) << '"' << c.first << "\" \"" << c.last << '"';
        EXPECT_EQ(range.last, c.wantLast) << '"' << c.first << "\" \"" << c.last << '"';
    }
}

TEST_F(BatchDialogs, ImportRangeIsEveryPackWhateverTheTextsSay) {
    const workbench::BatchRange range = workbench::PrepareBatchRange(true, "5", "3", 12);
    EXPECT_EQ(range.first, 1u);
    EXPECT_EQ(range.last, 12u);
}

TEST_F(BatchDialogs, ExportChecksTheFolderBeforeTheRangeAndKeepsWhatWasEntered) {
    BatchParameters parameters;
    const std::string missing = platform::Utf8FromPath(scratch / "missing");
    // Both range texts are empty, yet only the folder message appears, which shows the folder is
    // checked first; the kind and the trimmed folder are still stored.
    EXPECT_FALSE(workbench::AcceptExportDialog({kDataBlocks, "", "", missing + Separators(2)}, parameters));
    EXPECT_EQ(Texts(sink), std::vector<std::string>{"该路径文件夹不存在，请手动创建！\n "});
    EXPECT_EQ(parameters.kind, 2u);
    EXPECT_EQ(parameters.folder, missing);

    sink.shown.clear();
    EXPECT_FALSE(workbench::AcceptExportDialog({kPictures, "3", "", Folder()}, parameters));
    EXPECT_EQ(Texts(sink), std::vector<std::string>{"序号不能为空！\n "});
    // A refused dialog still keeps the range texts as typed, so they can be shown again on the
    // next attempt.
    EXPECT_EQ(parameters.rangeFirst, "3");
    EXPECT_EQ(parameters.rangeLast, "");

    sink.shown.clear();
    // One trailing separator is trimmed, and the folder is stored exactly as Folder() gives it.
    EXPECT_TRUE(workbench::AcceptExportDialog({kPictures, "3", "8", Folder() + Separators(1)}, parameters));
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_EQ(parameters.kind, 0u);
    EXPECT_EQ(parameters.folder, Folder());
    EXPECT_EQ(parameters.rangeLast, "8");
}

// Each way the folder field can be wrong has its own text; the range is looked at only after.
TEST_F(BatchDialogs, ExportSaysWhatIsWrongWithTheFolder) {
    // A plain file in the scratch folder gives the "path is a file" case its real target.
    testsupport::WriteFileBytes(scratch / "file.bin", std::vector<std::uint8_t>{1});
    struct Case {
        std::string folder;
        std::string message;
    };
    const Case cases[] = {
        {"", "请填写文件夹路径！\n "},
        {platform::Utf8FromPath(scratch / "file.bin"), "该路径是一个文件，不是文件夹！\n "},
        {platform::Utf8FromPath(scratch / "missing"), "该路径文件夹不存在，请手动创建！\n "},
    };
    for (const Case& c : cases) {
        sink.shown.clear();
        BatchParameters parameters;
        EXPECT_FALSE(workbench::AcceptExportDialog({kPictures, "", "", c.folder}, parameters)) << c.folder;
        EXPECT_EQ(Texts(sink), std::vector<std::string>{c.message}) << c.folder;
    }
}

TEST_F(BatchDialogs, ImportFolderMustBeAnExistingFolder) {
    testsupport::WriteFileBytes(scratch / "file.bin", std::vector<std::uint8_t>{1});
    struct Case {
        std::string folder;
        bool accepted;
    };
    // Any number of trailing separators is accepted and trimmed. Every rejection, whether missing,
    // a file or empty, gets the same single message, unlike the export dialog's three.
    const Case cases[] = {
        {Folder() + Separators(3), true},
        {Folder(), true},
        {platform::Utf8FromPath(scratch / "missing"), false},
        {platform::Utf8FromPath(scratch / "file.bin"), false},
        {"", false},
    };
    for (const Case& c : cases) {
        sink.shown.clear();
        BatchParameters parameters;
        EXPECT_EQ(workbench::AcceptImportDialog({kDataBlocks, c.folder}, parameters), c.accepted) << c.folder;
        EXPECT_EQ(sink.shown.size(), c.accepted ? 0u : 1u) << c.folder;
        if (c.accepted) {
            EXPECT_EQ(parameters.folder, Folder());
        } else {
            EXPECT_EQ(sink.shown[0].text, "非法路径！\n ");
        }
    }
}

// Radios are scanned in index order and the first selected wins, so {F,T,F,T} gives 1; with none
// selected, the kind passed in (here 2) is kept.
TEST_F(BatchDialogs, KindIsTheFirstSelectedRadioOrStaysAsItWas) {
    EXPECT_EQ(workbench::KindFromRadios({false, false, false, true}, 0), 3u);
    EXPECT_EQ(workbench::KindFromRadios({false, true, false, true}, 0), 1u);
    EXPECT_EQ(workbench::KindFromRadios({false, false, false, false}, 2), 2u);
}

// Export builds its text from the pack counts and ignores the status; import shows the status text
// exactly as given.
TEST_F(BatchDialogs, ProgressTextCountsPacksOfAnExportAndShowsTheStatusOfAnImport) {
    EXPECT_EQ(workbench::ProgressText(false, "ignored", 3, 10), "导出  3/10");
    EXPECT_EQ(workbench::ProgressText(true, "正在处理......", 3, 10), "正在处理......");
}

}  // namespace
