/*
 * Tests LeftViewCore against recording peers and a message sink. The tests cover the initial
 * update, opening the game folder from the stored setting or from the chooser, changing it,
 * refusing folders that lack the game, translation and selecting tree items. Each test checks the
 * exact order of peer calls, the boxes shown and the tree drawn by DrawTree. The fixture builds
 * three folders in one scratch folder: a game, a second game whose executable name differs in
 * case, and a folder without any executable.
 */
#include "workbench/core/left_view_core.h"

#include <gtest/gtest.h>

#include "content/translate.h"
#include "platform/path_text.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"
#include "tests/workbench/game_folder_layout.h"
#include "tests/workbench/recording_left_view_peers.h"

namespace {

using Lines = std::vector<std::string>;
using platform::Utf8FromPath;

// The recording chooser logs its call as "ChooseFolder" followed by the title, and kMissingGame is
// the text of the box shown for a folder that has no game.
const char* const kChooserTitle = "ChooseFolder 请设置GRENVALD的游戏目录";
const char* const kMissingGame = "没有找到GRV.exe，请重新选择游戏目录！";

class LeftViewTest : public ::testing::Test {
protected:
    LeftViewTest() {
        testsupport::BuildLayout(game,
                                 {"GRV.exe", "LINKDATA.IDX", "LINKDATA.BIN", "sound/bgm.g1l", "sound/x.txt"});
        // The executable here is "grv.EXE", yet this folder is accepted later, so the game check
        // does not depend on letter case.
        testsupport::BuildLayout(otherGame, {"grv.EXE", "movie/m.bin"});
        // This folder holds LINKDATA.IDX but no executable, so every choice of it is refused.
        testsupport::BuildLayout(notAGame, {"LINKDATA.IDX"});
    }

    // The recording peer hands this value back as the stored setting when the tree reads the game
    // path.
    void StoreGameFolder(const std::string& folder) { peers.storedGamePath = folder; }

    std::vector<std::string> ShownTexts() const {
        std::vector<std::string> texts;
        for (const platform::Message& message : sink.shown) texts.push_back(message.text);
        return texts;
    }

    testsupport::ScratchFolder games;
    std::filesystem::path game = games / "game";
    std::filesystem::path otherGame = games / "other";
    std::filesystem::path notAGame = games / "empty";
    testsupport::RecordingLeftViewPeers peers;
    testsupport::RecordingMessageSink sink;
    // The tree is declared last, so the peers and sink it works with already exist when it is
    // built.
    workbench::LeftViewCore tree{peers.Peers()};
};

// This test needs no game folder. It uses ScratchProgramFolder to fix the program path, which is
// logged with one trailing separator.
TEST(LeftViewStart, TheInitialUpdateRecordsTheProgramFolderAndLeavesTheTreeEmpty) {
    testsupport::ScratchProgramFolder program;
    testsupport::RecordingLeftViewPeers peers;
    workbench::LeftViewCore tree{peers.Peers()};
    tree.OnInitialUpdate();
    EXPECT_EQ(peers.log,
              (Lines{"SetProgramFolder " + Utf8FromPath(program.Path()) + platform::kPathSeparator}));
    EXPECT_TRUE(tree.Tree().items.empty());
}

// Only the stored path is used here: the log has no chooser title, and no box appears. The drawn
// tree leaves out GRV.exe, LINKDATA.BIN and sound/x.txt.
TEST_F(LeftViewTest, OpenUsesTheStoredGameFolderWithoutAsking) {
    StoreGameFolder(Utf8FromPath(game));
    tree.OnOpenGameFolder();
    EXPECT_EQ(peers.log, (Lines{"ShowSplashOnReset", "ResetView", "ReadOpenCommandSettings",
                                "StoreGamePath " + Utf8FromPath(game), "GamePathSet",
                                "SetGameFolder " + Utf8FromPath(game), "ShowTree", "ClearFileCommands",
                                "ShowMainWindowTitle"}));
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_EQ(testsupport::DrawTree(tree.Tree()),
              (Lines{"文件目录", "  LINKDATA.IDX", "  sound/", "    bgm.g1l"}));
    // The tree handed to ShowTree is drawn the same as the core's own tree.
    ASSERT_EQ(peers.shownTrees.size(), 1u);
    EXPECT_EQ(testsupport::DrawTree(peers.shownTrees[0]), testsupport::DrawTree(tree.Tree()));
}

// Two separators are appended. The stored setting keeps them, but SetGameFolder and item paths get
// the bare folder. Item 0 is the root label, so item 1 is the first file.
TEST_F(LeftViewTest, AStoredFolderWithTrailingSeparatorsIsWrittenBackAsItWasAndScannedWithout) {
    const std::string stored = Utf8FromPath(game) + std::string(2, platform::kPathSeparator);
    StoreGameFolder(stored);
    tree.OnOpenGameFolder();
    EXPECT_EQ(peers.storedGamePath, stored);
    EXPECT_NE(std::find(peers.log.begin(), peers.log.end(), "SetGameFolder " + Utf8FromPath(game)),
              peers.log.end());
    EXPECT_EQ(tree.Tree().items.at(1).fullPath, game / "LINKDATA.IDX");
}

// With no stored folder, the chooser's title is logged between reading the settings and storing
// the choice.
TEST_F(LeftViewTest, WithoutAStoredFolderOpenAsksAndStoresAValidChoice) {
    peers.chosenFolders = {otherGame};
    tree.OnOpenGameFolder();
    EXPECT_EQ(peers.log, (Lines{"ShowSplashOnReset", "ResetView", "ReadOpenCommandSettings", kChooserTitle,
                                "StoreGamePath " + Utf8FromPath(otherGame), "GamePathSet",
                                "SetGameFolder " + Utf8FromPath(otherGame), "ShowTree", "ClearFileCommands",
                                "ShowMainWindowTitle"}));
    EXPECT_EQ(testsupport::DrawTree(tree.Tree()), (Lines{"文件目录", "  movie/", "    m.bin"}));
    EXPECT_TRUE(sink.shown.empty());
}

// Each refused choice logs the chooser, then the window title, then the clearing of file commands,
// in the opposite order to a successful open. Each shows one owned Error! box and leaves both the
// stored path and the tree unchanged.
TEST_F(LeftViewTest, AFolderWithoutTheGameIsRefusedAndNothingChanges) {
    StoreGameFolder(Utf8FromPath(game));
    tree.OnOpenGameFolder();
    const Lines before = testsupport::DrawTree(tree.Tree());

    // The refused choices are a folder without the executable, an empty path and a path that does
    // not exist.
    const std::vector<std::filesystem::path> refused = {notAGame, {}, games / "missing"};
    for (const std::filesystem::path& choice : refused) {
        SCOPED_TRACE(Utf8FromPath(choice));
        peers.log.clear();
        sink.shown.clear();
        peers.chosenFolders = {choice};
        tree.OnChangeGamePath();
        EXPECT_EQ(peers.log, (Lines{"ShowSplashOnReset", "ResetView", kChooserTitle, "ShowMainWindowTitle",
                                    "ClearFileCommands"}));
        ASSERT_EQ(sink.shown.size(), 1u);
        const platform::Message& box = sink.shown[0];
        EXPECT_EQ(box.text, kMissingGame);
        EXPECT_EQ(box.caption, "Error!");
        EXPECT_EQ(box.form, platform::MessageForm::Owned);
        EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
        EXPECT_EQ(box.icon, platform::MessageIcon::None);
        EXPECT_EQ(peers.storedGamePath, Utf8FromPath(game));
        EXPECT_EQ(testsupport::DrawTree(tree.Tree()), before);
    }
}

// A stored folder that lost the game gives one box for itself and one for the choice that follows,
// and the stored path stays as it was. In the second open the chooser yields the game, so only the
// stored folder's box is shown before the new path is stored and four items appear.
TEST_F(LeftViewTest, AStoredFolderThatLostTheGameOffersTheChooserOnce) {
    StoreGameFolder(Utf8FromPath(notAGame));
    tree.OnOpenGameFolder();
    EXPECT_EQ(ShownTexts(), (Lines{kMissingGame, kMissingGame}))
        << "the stored folder, then the cancelled choice";
    EXPECT_EQ(peers.storedGamePath, Utf8FromPath(notAGame));

    sink.shown.clear();
    peers.chosenFolders = {game};
    tree.OnOpenGameFolder();
    EXPECT_EQ(ShownTexts(), (Lines{kMissingGame}));
    EXPECT_EQ(peers.storedGamePath, Utf8FromPath(game));
    EXPECT_EQ(tree.Tree().items.size(), 4u);
}

// The chooser appears even though a folder is stored. Unlike open, no settings are read and
// GamePathSet is absent. The title is shown before the file commands are cleared.
TEST_F(LeftViewTest, ChangeGamePathAlwaysAsksReadsNoSettingsAndDoesNotReportTheGamePath) {
    StoreGameFolder(Utf8FromPath(game));
    peers.chosenFolders = {otherGame};
    tree.OnChangeGamePath();
    EXPECT_EQ(peers.log,
              (Lines{"ShowSplashOnReset", "ResetView", kChooserTitle,
                     "StoreGamePath " + Utf8FromPath(otherGame), "SetGameFolder " + Utf8FromPath(otherGame),
                     "ShowTree", "ShowMainWindowTitle", "ClearFileCommands"}));
}

// A cancelled chooser is no choice: no box, nothing stored, and the view shows the open file again.
TEST_F(LeftViewTest, ACancelledChooserLeavesEverythingAsItWas) {
    StoreGameFolder(Utf8FromPath(game));
    tree.OnOpenGameFolder();
    const Lines before = testsupport::DrawTree(tree.Tree());
    // The first pass changes the path with a folder still stored. The second pass clears the
    // stored folder so that open must ask.
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "open without a stored folder" : "change game path");
        if (open) StoreGameFolder("");
        peers.log.clear();
        // The next chooser call cancels, which ends the flow at UndoGameFolderReset.
        peers.cancelledChoices = 1;
        open ? tree.OnOpenGameFolder() : tree.OnChangeGamePath();
        const Lines expected =
            open ? Lines{"ShowSplashOnReset", "ResetView", "ReadOpenCommandSettings",
                         std::string(kChooserTitle) + " (cancelled)", "UndoGameFolderReset"}
                 : Lines{"ShowSplashOnReset", "ResetView", std::string(kChooserTitle) + " (cancelled)",
                         "UndoGameFolderReset"};
        EXPECT_EQ(peers.log, expected);
        EXPECT_TRUE(sink.shown.empty());
        EXPECT_EQ(testsupport::DrawTree(tree.Tree()), before);
    }
}

// The queue feeds open a refused folder, which gives one box, and then gives change the game. The
// box text is translated as two separate pieces, while the "Error!" caption is not.
TEST_F(LeftViewTest, TheTreeTextsPassThroughTheTranslatorButTheErrorCaptionDoesNot) {
    content::SetTranslator([](std::string_view text) { return "[en]" + std::string(text); });
    peers.chosenFolders = {notAGame, game};
    tree.OnOpenGameFolder();
    tree.OnChangeGamePath();
    // An empty translator is set again so the prefix cannot leak into later tests.
    content::SetTranslator({});

    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "[en]没有找到GRV.exe[en]，请重新选择游戏目录！");
    EXPECT_EQ(sink.shown[0].caption, "Error!");
    // Index 3 is the first chooser call, after ShowSplashOnReset, ResetView and
    // ReadOpenCommandSettings.
    EXPECT_EQ(peers.log.at(3), "ChooseFolder [en]请设置GRENVALD的游戏目录");
    EXPECT_EQ(tree.Tree().items.at(0).label, "[en]文件目录");
}

// Each selection test starts with the game folder opened and the log cleared, so the log holds
// only what the selection does.
class SelectionTest : public LeftViewTest {
protected:
    SelectionTest() {
        StoreGameFolder(Utf8FromPath(game));
        tree.OnOpenGameFolder();
        peers.log.clear();
    }

    // When no item has the label, a failure is recorded and 0 is returned; the root index opens
    // nothing.
    std::size_t ItemLabelled(const std::string& label) const {
        for (std::size_t index = 0; index < tree.Tree().items.size(); ++index)
            if (tree.Tree().items[index].label == label) return index;
        ADD_FAILURE() << "no item " << label;
        return 0;
    }
};

// OpenDataFile receives the item's label and its full path.
TEST_F(SelectionTest, AFileItemIsStoredAndOpened) {
    tree.OnSelectionChanged(ItemLabelled("bgm.g1l"));
    EXPECT_EQ(peers.log, (Lines{"OpenDataFile bgm.g1l " + Utf8FromPath(game / "sound" / "bgm.g1l")}));
}

// The selection uses the path recorded at scan time and does not check that the file still exists.
TEST_F(SelectionTest, AFileDeletedSinceTheScanIsStillOpened) {
    std::filesystem::remove(game / "LINKDATA.IDX");
    tree.OnSelectionChanged(ItemLabelled("LINKDATA.IDX"));
    EXPECT_EQ(peers.log, (Lines{"OpenDataFile LINKDATA.IDX " + Utf8FromPath(game / "LINKDATA.IDX")}));
}

// No selection, the root, a folder and an index past the last item are all ignored, and none of
// them shows a box.
TEST_F(SelectionTest, TheRootAFolderOrNoItemChangeNothing) {
    const std::vector<std::optional<std::size_t>> selections = {std::nullopt, 0, ItemLabelled("sound"), 99};
    for (const std::optional<std::size_t>& selection : selections) tree.OnSelectionChanged(selection);
    EXPECT_TRUE(peers.log.empty());
    EXPECT_TRUE(sink.shown.empty());
}

// Both selections are refused, the root included, so the busy check comes before the item is
// looked at. The box is application-modal with a warning icon.
TEST_F(SelectionTest, WhileBusyTheSwitchIsRefusedWithABox) {
    peers.busyAnswers = {true};
    tree.OnSelectionChanged(ItemLabelled("LINKDATA.IDX"));
    tree.OnSelectionChanged(0);
    EXPECT_TRUE(peers.log.empty());
    ASSERT_EQ(sink.shown.size(), 2u);
    const platform::Message& box = sink.shown[0];
    EXPECT_EQ(box.text, "正在处理数据包中……请勿切换所选文件！");
    EXPECT_EQ(box.form, platform::MessageForm::Application);
    EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(box.icon, platform::MessageIcon::Warning);
}

// The busy state is asked twice: false lets the selection through, then true resets the view in
// place of OpenDataFile, with no box.
TEST_F(SelectionTest, BusyRaisedDuringTheSelectionResetsThePreviewInsteadOfOpening) {
    peers.busyAnswers = {false, true};
    tree.OnSelectionChanged(ItemLabelled("LINKDATA.IDX"));
    EXPECT_EQ(peers.log, (Lines{"ResetView"}));
    EXPECT_TRUE(sink.shown.empty());
}

}  // namespace
