// The rules behind two kinds of dialog field: the edits that take digits alone, and where the
// folder choosers open.
#include <gtest/gtest.h>

#include <string>

#include "platform/path_text.h"
#include "tests/support/scratch_folder.h"
#include "workbench/core/digit_field.h"
#include "workbench/core/folder_chooser_start.h"

namespace {

TEST(DigitField, KeepsOnlyTheDigitsAndTheCaretAfterTheSameDigits) {
    struct Case {
        std::string text;
        std::size_t caret;  // in characters
        std::string kept;
        std::size_t keptCaret;
    };
    const Case cases[] = {
        {"123", 3, "123", 3},    {"12abc3", 5, "123", 2},  // letters pasted before the last digit
        {"abc", 3, "", 0},                                 // nothing but letters
        {"4 5\t6", 5, "456", 3},                           // blanks of a pasted column
        {"-7", 2, "7", 1},                                 // no sign
        {"１２3", 3, "3", 1},                              // full-width digits are letters here
        {"页9码", 1, "9", 0},                              // the caret counts characters, not bytes
        {"", 0, "", 0},
    };
    for (const Case& c : cases) {
        const workbench::DigitField kept = workbench::KeepDigits(c.text, c.caret);
        EXPECT_EQ(kept.text, c.kept) << c.text;
        EXPECT_EQ(kept.caret, c.keptCaret) << c.text;
    }
}

TEST(FolderChooserStart, TheLastFolderChosenElseTheGameFolder) {
    testsupport::ScratchFolder scratch;
    const std::filesystem::path game = scratch / "game";
    const std::filesystem::path mods = scratch / "mods";
    std::filesystem::create_directories(game);
    std::filesystem::create_directories(mods);
    const std::string gameText = platform::Utf8FromPath(game);

    EXPECT_EQ(workbench::FolderChooserStart({}, gameText), game);
    EXPECT_EQ(workbench::FolderChooserStart(mods, gameText), mods);
    EXPECT_EQ(workbench::FolderChooserStart(mods, ""), mods);
    // A folder gone since, or a game folder that is not one: the next choice down.
    EXPECT_EQ(workbench::FolderChooserStart(scratch / "gone", gameText), game);
    EXPECT_EQ(workbench::FolderChooserStart({}, platform::Utf8FromPath(scratch / "gone")),
              std::filesystem::path());
    EXPECT_EQ(workbench::FolderChooserStart({}, ""), std::filesystem::path());
}

}  // namespace
