// Moving between packs: the bounds, the go-to number, and the edited pack kept in its
// temporary pack (or, when that cannot be written, in the view that stays on it).
#include "engine/temp_packs.h"
#include "platform/file.h"
#include "resources/resource_ids.h"
#include "tests/workbench/preview_fixture.h"
#include "tests/workbench/recording_left_view_peers.h"
#include "workbench/core/command_rules.h"
#include "workbench/core/left_view_commands.h"
#include "workbench/core/left_view_core.h"
#include "workbench/core/view_commands.h"
#include "workbench/core/view_navigation.h"

namespace {

using testsupport::PreviewTest;
namespace cmd = resources::command;

// Each case pairs a text with the value it must read: leading blanks and tabs are skipped, one
// sign is taken, reading stops at the first non-digit, text with no digits gives 0, and values
// beyond the 32-bit range saturate at 2147483647 or -2147483648.
TEST(ReadNumberTest, ReadsLikeAtoi) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"12", 12},
        {"  7", 7},
        {"\t+3x", 3},
        {"-5", -5},
        {"", 0},
        {"abc", 0},
        {"4 2", 4},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
        {"2147483647", 2147483647},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(workbench::ReadNumber(text), number) << '"' << text << '"';
}

// A number below 1 becomes 1, but a negative number is taken as unsigned before the upper bound
// applies: -1 becomes 4294967295, which is above 500, so it is clamped to 500, the same as 99999.
TEST(ClampNumberTest, TakesTheNumberAsUnsigned) {
    const std::pair<std::int32_t, std::uint32_t> cases[] = {
        {0, 1}, {1, 1}, {250, 250}, {500, 500}, {99999, 500}, {-1, 500}, {-2147483647 - 1, 500}};
    for (const auto& [number, pack] : cases) EXPECT_EQ(workbench::ClampNumber(number, 500), pack) << number;
}

using NavigationTest = PreviewTest;

// PrevPack at pack 1 and NextPack at pack 4 leave the pack unchanged, because the sample archive
// has four packs; the caption gives pack and frame as position over count.
TEST_F(NavigationTest, PackCommandsStopAtTheEnds) {
    OpenArchive();
    view.PrevPack();
    view.FirstPack();
    EXPECT_EQ(view.Archive().nCurPack, 1u);
    view.LastPack();
    EXPECT_EQ(view.Archive().nCurPack, 4u);
    view.NextPack();
    EXPECT_EQ(view.Archive().nCurPack, 4u);
    view.FirstPack();
    view.NextPack();
    EXPECT_EQ(display.caption, "Quarnel:    数据包 2/4  帧 1/1");
}

// Each answer is read as ReadNumber reads it and then clamped to the four packs: "0" goes to 1,
// "99999" goes to 4, and "-2" also goes to 4 because the negative number is taken as unsigned; the
// typed text is kept as NumberInput.
TEST_F(NavigationTest, GoToPackClampsTheTypedNumber) {
    OpenArchive();
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"3", 3}, {"0", 1}, {"99999", 4}, {"-2", 4}, {" 2", 2}};
    for (const auto& [typed, pack] : cases) {
        numbers.answers.push_back(typed);
        view.GoToPack();
        EXPECT_EQ(view.Archive().nCurPack, pack) << typed;
        EXPECT_EQ(view.NumberInput(), typed);
    }
    view.GoToPack();  // cancelled
    // The view keeps pack 2, where the last case " 2" left it.
    EXPECT_EQ(view.Archive().nCurPack, 2u);
}

// Pack 1 has three frames, so "7" is clamped to 3; pack 4 has none, so the frame stays 0 whatever
// is answered.
TEST_F(NavigationTest, GoToFrameClampsAndIgnoresPacksWithoutFrames) {
    OpenArchive();
    numbers.answers = {"2", "7"};
    view.GoToFrame();
    EXPECT_EQ(view.Archive().nCurFrame, 2u);
    view.GoToFrame();
    EXPECT_EQ(view.Archive().nCurFrame, 3u);

    view.LastPack();
    numbers.answers = {"1"};
    view.GoToFrame();
    EXPECT_EQ(view.Archive().nCurFrame, 0u);
    EXPECT_EQ(display.caption, "Quarnel:    数据包 4/4  帧 0/0");
}

class EditedPackTest : public PreviewTest {
  protected:
    // Replaces the raw texture (frame 3 of pack 1) with one of other pixels.
    void EditRawTexture() {
        OpenArchive();
        // frames[2], the third frame, is resolved to its node, and only the first size bytes of
        // that node's data are copied.
        const engine::PackNode* node = view.Archive().curPack.Resolve(view.Archive().curPack.frames[2]);
        std::vector<std::uint8_t> edited(node->data.begin(), node->data.begin() + node->size);
        // The first eight bytes are kept and every later byte becomes 0x11, so the picture changes
        // while the bytes before offset 8 stay as they were.
        for (std::size_t i = 8; i < edited.size(); ++i) edited[i] = 0x11;
        ASSERT_TRUE(view.Archive().curPack.ReplaceNodeData(view.Archive().curPack.frames[2], edited));
    }
    // Temporary packs are numbered from 0, so pack 1 is index 0.
    std::filesystem::path TempPackOfPack1() const { return engine::TempPackPath(TempPackFolder(), 0); }
};

// Moving off an edited pack writes it to its temporary pack and raises save and revert; coming
// back reads pack 1 from that file, so frame 3 shows the edited pixels.
TEST_F(EditedPackTest, LeavingThePackWritesItsTempPackAndReturningShowsTheEdit) {
    EditRawTexture();
    view.NextPack();
    EXPECT_TRUE(std::filesystem::is_regular_file(TempPackOfPack1()));
    EXPECT_TRUE(workbench::g_bCanSave && workbench::g_bCanRevert);
    EXPECT_EQ(view.Archive().nCurPack, 2u);

    view.PrevPack();
    numbers.answers = {"3"};
    view.GoToFrame();
    ASSERT_TRUE(display.picture);
    std::vector<std::uint8_t> expected;
    // Eight pixels, each with 0x11 in blue, green and red and 0xFF in alpha.
    for (int pixel = 0; pixel < 4 * 2; ++pixel) expected.insert(expected.end(), {0x11, 0x11, 0x11, 0xFF});
    EXPECT_EQ(display.picture->bgra, expected);
}

// Neither command moves off pack 1, so the edit is not written and stays only in memory, marked on
// the pack's root.
TEST_F(EditedPackTest, NothingIsWrittenAtTheEnds) {
    EditRawTexture();
    view.PrevPack();
    view.FirstPack();
    EXPECT_FALSE(std::filesystem::exists(TempPackOfPack1()));
    EXPECT_TRUE(view.Archive().curPack.root.modified);
}

// NextFrame first puts the view on frame 2; even a cancelled GoToPack writes the edited pack, then
// reads it back from the temporary pack and shows frame 2 again, whose picture is 8 by 8.
TEST_F(EditedPackTest, CancelledGoToPackReadsTheWrittenPackBackAtTheSameFrame) {
    EditRawTexture();
    view.NextFrame();
    view.GoToPack();  // cancelled
    EXPECT_TRUE(std::filesystem::is_regular_file(TempPackOfPack1()));
    EXPECT_TRUE(workbench::g_bCanSave);
    EXPECT_EQ(view.Archive().nCurFrame, 2u);
    EXPECT_EQ(display.caption, "Quarnel:    数据包 1/4  帧 2/3");
    EXPECT_EQ(display.status, "图片大小:  8 X 8");
}

TEST_F(EditedPackTest, FailedWriteKeepsTheViewOnTheEditedPack) {
    EditRawTexture();
    // The temporary-pack folder cannot be made: a file stands where it belongs.
    std::filesystem::create_directories(program.Path() / "temppacks");
    testsupport::WriteFileBytes(TempPackFolder(), std::vector<std::uint8_t>{1});
    view.NextPack();
    // Exactly one message is shown, saying that the edit stays in the current pack, and the view
    // does not move on to pack 2.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("修改仍保留在当前数据包中"), std::string::npos);
    EXPECT_EQ(view.Archive().nCurPack, 1u);
    EXPECT_TRUE(view.Archive().curPack.root.modified);

    // While the edit cannot be kept, GoToPack does not ask for a number, so the queued answer is
    // left unused.
    numbers.answers = {"2"};
    view.GoToPack();
    EXPECT_EQ(numbers.asked, 0) << "no other pack is offered while the edit cannot be kept";
    EXPECT_EQ(view.Archive().nCurPack, 1u);
}

TEST_F(EditedPackTest, FailedPackWriteKeepsTheEdit) {
    EditRawTexture();
    // With a write budget of 0 the pack cannot be written; setting nullopt afterwards removes the
    // budget before the retry.
    platform::SetWriteBudgetForTests(0);
    view.NextPack();
    platform::SetWriteBudgetForTests(std::nullopt);
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(view.Archive().nCurPack, 1u);
    // The failed write leaves no partial temporary pack behind.
    EXPECT_FALSE(std::filesystem::exists(TempPackOfPack1()));

    view.NextPack();  // now it can be written
    EXPECT_EQ(view.Archive().nCurPack, 2u);
    EXPECT_TRUE(std::filesystem::is_regular_file(TempPackOfPack1()));
}

// Before an open every item is off; after it only force import, save and revert stay off, the last
// two because nothing has been edited yet.
TEST_F(NavigationTest, ContextMenuFollowsTheState) {
    for (const workbench::MenuItemState& item : workbench::ContextMenuStates())
        EXPECT_FALSE(item.enabled) << item.command << " before any file is open";
    OpenArchive();
    for (const workbench::MenuItemState& item : workbench::ContextMenuStates()) {
        const bool expected =
            item.command != cmd::kForceImport && item.command != cmd::kSave && item.command != cmd::kRevert;
        EXPECT_EQ(item.enabled, expected) << item.command;
    }
}

// A separate tree core with recording peers sends pack commands to the same preview; the tree
// dispatcher refuses the data-block import, an unhandled command returns false, and the
// game-folder commands given to the preview are passed on to the tree, which records them in
// order.
TEST_F(NavigationTest, TreeCommandsAndPreviewCommandsRunTheSameOperations) {
    OpenArchive();
    testsupport::RecordingLeftViewPeers treePeers;
    workbench::LeftViewCore treeCore{treePeers.Peers()};
    EXPECT_TRUE(workbench::RunTreeCommand(cmd::kLastPack, treeCore, view));
    EXPECT_EQ(view.Archive().nCurPack, 4u);
    EXPECT_TRUE(workbench::RunTreeCommand(cmd::kFirstPack, treeCore, view));
    EXPECT_TRUE(workbench::RunPreviewCommand(cmd::kNextFrame, view));
    EXPECT_EQ(display.caption, "Quarnel:    数据包 1/4  帧 2/3");
    EXPECT_FALSE(workbench::RunTreeCommand(cmd::kImportDataBlock, treeCore, view)) << "the preview's own";
    EXPECT_TRUE(workbench::RunPreviewCommand(cmd::kNextPack, view));
    EXPECT_EQ(view.Archive().nCurPack, 2u);
    EXPECT_FALSE(workbench::RunPreviewCommand(cmd::kSwitchMediaFolder, view)) << "nothing handles it";
    EXPECT_TRUE(workbench::RunPreviewCommand(cmd::kOpenGameFolder, view));
    EXPECT_TRUE(workbench::RunPreviewCommand(cmd::kChangeGamePath, view));
    EXPECT_EQ(tree.calls, (std::vector<std::string>{"open game folder", "change game path"}));
}

// Every context-menu command must have a non-null handler in PreviewCommands; then all state flags
// are raised together to show that force import stays disabled anyway, and the globals are reset
// so the raised flags do not reach later tests.
TEST(PreviewCommandsTest, EveryContextMenuItemHasAHandlerAndTheForcedImportIsNeverEnabled) {
    const auto commands = workbench::PreviewCommands();
    for (const workbench::MenuItemState& item : workbench::ContextMenuStates()) {
        const auto entry = std::find_if(commands.begin(), commands.end(), [&](const auto& candidate) {
            return candidate.command == item.command;
        });
        ASSERT_NE(entry, commands.end()) << item.command;
        EXPECT_NE(entry->run, nullptr) << item.command;
    }
    workbench::g_bFileOpen = workbench::g_bFrameCmds = workbench::g_bCanSave = workbench::g_bPackLoaded =
        true;
    EXPECT_FALSE(workbench::CommandEnabled(cmd::kForceImport, workbench::Pane::Preview));
    workbench::ResetWorkbenchGlobals();
}

using LooseNavigationTest = PreviewTest;

// A loose file is one pack, so the four step commands neither move nor reload it; GoToPack with
// "5" is clamped to 1 and still reloads the pack, adding two player calls to the two made on
// opening.
TEST_F(LooseNavigationTest, OnlyGoToPackMovesInALooseFile) {
    Open(game.looseSound);
    view.NextPack();
    view.LastPack();
    view.PrevPack();
    view.FirstPack();
    EXPECT_EQ(player.calls.size(), 2u) << "no pack was loaded again";
    numbers.answers = {"5"};
    view.GoToPack();
    EXPECT_EQ(view.Archive().nCurPack, 1u);
    EXPECT_EQ(player.calls.size(), 4u) << "the pack is read again and its sound played";
}

// Going to the pack already shown reloads it, so the frame goes back from 2 to 1.
TEST_F(LooseNavigationTest, GoingToTheCurrentPackShowsFrameOneAgain) {
    OpenArchive();
    view.NextFrame();
    numbers.answers = {"1"};
    view.GoToPack();
    EXPECT_EQ(display.caption, "Quarnel:    数据包 1/4  帧 1/3");
}

}  // namespace
