// Opening a data file and loading its packs: the state the commands depend on, the caption,
// the source of each pack and the refusal of packs that cannot be read.
#include <fstream>

#include "engine/temp_packs.h"
#include "platform/folders.h"
#include "resources/resource_ids.h"
#include "tests/fixtures/pack_builders.h"
#include "tests/workbench/preview_fixture.h"
#include "workbench/core/command_rules.h"
#include "workbench/core/main_window_texts.h"

namespace {

using testsupport::PreviewTest;
using testsupport::RecordingDisplay;
using workbench::Pane;
namespace cmd = resources::command;
namespace sample = fixtures::sample_game;

using OpenTest = PreviewTest;

// Before any file is opened the display shows the splash at a scroll size of 800 by 600, and the
// pack, frame, save and export commands are all off.
TEST_F(OpenTest, StartShowsTheSplashWithNothingEnabled) {
    EXPECT_EQ(display.shows, RecordingDisplay::Shows::Splash);
    EXPECT_EQ(display.scrollWidth, 800u);
    EXPECT_EQ(display.scrollHeight, 600u);
    for (std::uint32_t command :
         {cmd::kNextPack, cmd::kGoToPack, cmd::kNextFrame, cmd::kSave, cmd::kExportDataBlock})
        EXPECT_FALSE(workbench::CommandEnabled(command, Pane::Preview)) << command;
}

TEST_F(OpenTest, ArchiveOpensAtPackOneFrameOne) {
    // A leftover Cache folder with a subfolder is made first; after the open the whole Cache
    // folder must be gone.
    std::filesystem::create_directories(program.Path() / "Cache" / "old");
    OpenArchive();

    EXPECT_EQ(display.caption, "Quarnel:    数据包 1/4  帧 1/3");
    EXPECT_EQ(display.status, "图片大小:  16 X 8");
    EXPECT_EQ(display.shows, RecordingDisplay::Shows::Picture);
    // nPackCount is read from the index and must equal the sample archive's pack count.
    EXPECT_EQ(view.Archive().nPackCount, sample::kPackCount);
    EXPECT_FALSE(view.Archive().bLooseFile);
    // Opening raises the file, frame and pack flags but not save or revert, since nothing is
    // edited yet.
    EXPECT_TRUE(workbench::g_bFileOpen && workbench::g_bFrameCmds && workbench::g_bPackLoaded);
    EXPECT_FALSE(workbench::g_bCanSave || workbench::g_bCanRevert);
    EXPECT_FALSE(std::filesystem::exists(program.Path() / "Cache"));
    // The open must consult the process listing at least once.
    EXPECT_GT(processes.listings, 0) << "the game is looked for first";
    EXPECT_TRUE(messages.shown.empty());
}

// The same command can differ by pane: importing a data block is enabled only in the preview, save
// and revert stay off while nothing is edited, and force import is off.
TEST_F(OpenTest, EnableStateFollowsEachPane) {
    OpenArchive();
    struct Case {
        std::uint32_t command;
        Pane pane;
        bool enabled;
    };
    const Case cases[] = {
        {cmd::kNextPack, Pane::Preview, true},        {cmd::kNextPack, Pane::Tree, true},
        {cmd::kGoToFrame, Pane::Preview, true},       {cmd::kNextFrame, Pane::Tree, true},
        {cmd::kSave, Pane::Preview, false},           {cmd::kRevert, Pane::Tree, false},
        {cmd::kImportDataBlock, Pane::Preview, true}, {cmd::kImportDataBlock, Pane::Tree, false},
        {cmd::kForceImport, Pane::Preview, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(workbench::CommandEnabled(c.command, c.pane), c.enabled)
            << c.command << (c.pane == Pane::Tree ? " in the tree" : " in the preview");
}

TEST_F(OpenTest, OtherNamesAreLooseFilesOfOnePack) {
    // In a folder of its own: beside "LINKDATA.IDX" it would be that file where case is ignored.
    const std::filesystem::path lowerCase = game.folder / "elsewhere" / "linkdata.idx";
    std::filesystem::create_directories(lowerCase.parent_path());
    std::filesystem::copy_file(game.looseSound, lowerCase);
    // Both the loose sound and its lower-case copy named linkdata.idx must open as a single loose
    // pack, with the status marking a sound file.
    for (const std::filesystem::path& path : {game.looseSound, lowerCase}) {
        Open(path);
        EXPECT_TRUE(view.Archive().bLooseFile) << path;
        EXPECT_EQ(display.caption, "Quarnel:    数据包 1/1  帧 1/1") << path;
        EXPECT_EQ(display.status, "这是一个声音文件！");
    }
}

// The owner's write bit is removed before the open and must be set again afterwards.
TEST_F(OpenTest, ReadOnlyDataFileIsMadeWritable) {
    std::filesystem::permissions(game.archive.indexPath, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    OpenArchive();
    const auto perms = std::filesystem::status(game.archive.indexPath).permissions();
    EXPECT_NE(perms & std::filesystem::perms::owner_write, std::filesystem::perms::none);
}

// Pack 4 holds one model and no frames: the display is blank, the frame commands go off while the
// pack flag for the data-block commands stays up, and the image width is 0.
TEST_F(OpenTest, PackWithoutFramesIsBlankWithDataBlockCommands) {
    OpenArchive();
    view.LastPack();
    EXPECT_EQ(display.caption, "Quarnel:    数据包 4/4  帧 0/0");
    EXPECT_EQ(display.shows, RecordingDisplay::Shows::Blank);
    EXPECT_FALSE(workbench::g_bFrameCmds);
    EXPECT_TRUE(workbench::g_bPackLoaded);
    EXPECT_EQ(view.Archive().nModelCount, 1u);
    EXPECT_EQ(view.ImageWidth(), 0u);
}

// With g_bLogOut set, the caption gains a debug field after the frame counter; the view is on pack
// 3, frame 2 of 2.
TEST_F(OpenTest, LogOutCaptionCarriesTheFramePath) {
    workbench::g_bLogOut = true;
    OpenArchive();
    view.NextPack();
    view.NextPack();
    view.NextFrame();
    EXPECT_EQ(display.caption, "Quarnel:    数据包 3/4  帧 2/2    调试码 000000010000");
}

TEST_F(OpenTest, TempPacksEnableSaveUnlessBusyAndReplaceTheirEntry) {
    // The temporary-pack folder is named after the index file and claimed for this archive's index
    // path; index 1 holds a replacement for pack 2.
    const std::filesystem::path folder = engine::TempPackFolder("LINKDATA.IDX");
    ASSERT_TRUE(engine::ClaimTempPackFolder(folder, platform::Utf8FromPath(game.archive.indexPath)));
    testsupport::WriteFileBytes(engine::TempPackPath(folder, 1), fixtures::BuildG1m(32, 9));

    // While busy the temporary packs are not offered, so save and revert stay off.
    workbench::g_bBusy = true;
    OpenArchive();
    EXPECT_FALSE(workbench::g_bCanSave || workbench::g_bCanRevert) << "busy";

    workbench::g_bBusy = false;
    // Reopened when not busy, save and revert come on, while the view still starts at pack 1 from
    // the archive.
    OpenArchive();
    EXPECT_TRUE(workbench::g_bCanSave && workbench::g_bCanRevert) << "a temporary pack of pack 2";
    EXPECT_EQ(display.caption, "Quarnel:    数据包 1/4  帧 1/3");
    // Pack 2 is now read from the temporary pack, with no frames and one model, instead of from
    // the archive's entry.
    view.NextPack();
    EXPECT_EQ(display.caption, "Quarnel:    数据包 2/4  帧 0/0") << "pack 2 comes from its temporary pack";
    EXPECT_EQ(view.Archive().nModelCount, 1u);
}

// A folder claimed for another index path but holding no packs is taken over without a message,
// and nothing enables save.
TEST_F(OpenTest, AFolderLeftByAnotherDataFileWithoutPacksOpensWithoutAWarning) {
    ASSERT_TRUE(engine::ClaimTempPackFolder(engine::TempPackFolder("LINKDATA.IDX"), "/elsewhere/LINKDATA.IDX"));
    OpenArchive();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(display.caption, "Quarnel:    数据包 1/4  帧 1/3");
    EXPECT_FALSE(workbench::g_bCanSave);
}

// With a pack inside, the folder is left as it is: one message names the other data file, and its
// packs neither replace this archive's packs nor enable save.
TEST_F(OpenTest, TempPacksOfAnotherDataFileAreNotUsed) {
    const std::filesystem::path folder = engine::TempPackFolder("LINKDATA.IDX");
    ASSERT_TRUE(engine::ClaimTempPackFolder(folder, "/elsewhere/LINKDATA.IDX"));
    testsupport::WriteFileBytes(engine::TempPackPath(folder, 0), fixtures::BuildG1m(32, 9));

    OpenArchive();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("临时数据包文件夹属于另一个数据文件"), std::string::npos);
    EXPECT_NE(messages.shown[0].text.find("/elsewhere/LINKDATA.IDX\n请先打开该数据文件，保存或撤销这些修改。"),
              std::string::npos);
    EXPECT_EQ(display.caption, "Quarnel:    数据包 1/4  帧 1/3");
    EXPECT_FALSE(workbench::g_bCanSave);
}

// An index record that lies past the end of the data file.
TEST_F(OpenTest, EntryOutsideTheDataFileIsRefusedAsAnEmptyPack) {
    // Pack 1 sits in place; the records of packs 2 and 3 point at 1<<20 (1048576) and 1<<33
    // (8589934592), both beyond the small data written here, and the second also past 32 bits.
    fixtures::ArchiveSpec spec;
    spec.entries.push_back({fixtures::BuildG1m(32, 1), {}, {}, {}, 0});
    spec.entries.push_back({fixtures::BuildG1m(32, 2), {}, {}, std::uint64_t{1} << 20, 0});
    spec.entries.push_back({fixtures::BuildG1m(32, 3), {}, {}, std::uint64_t{1} << 33, 0});
    const fixtures::BuiltArchive archive = fixtures::WriteArchive(spec, program.Path() / "damaged");
    Open(archive.indexPath);
    // The open itself raises no message, as pack 1 is valid.
    EXPECT_TRUE(messages.shown.empty());

    // Each bad pack is refused when it is reached: one message, the view moved onto it, the pack
    // flag down and a blank display, but the file stays open so NextPack still works from there.
    for (std::uint32_t pack : {2u, 3u}) {
        messages.shown.clear();
        view.NextPack();
        ASSERT_EQ(messages.shown.size(), 1u) << pack;
        EXPECT_NE(messages.shown[0].text.find("超出了数据文件的范围"), std::string::npos);
        EXPECT_EQ(view.Archive().nCurPack, pack);
        EXPECT_FALSE(workbench::g_bPackLoaded);
        EXPECT_TRUE(workbench::g_bFileOpen) << "the next pack can still be reached";
        EXPECT_EQ(display.shows, RecordingDisplay::Shows::Blank);
    }
}

// An index with no records gives 0/0 for packs and frames; the tree disables the pack commands,
// and the view's own pack calls do nothing and ask for no number.
TEST_F(OpenTest, EmptyIndexLeavesPackCommandsDisabled) {
    const fixtures::BuiltArchive archive = fixtures::WriteArchive({}, program.Path() / "empty");
    Open(archive.indexPath);
    EXPECT_EQ(display.caption, "Quarnel:    数据包 0/0  帧 0/0");
    for (std::uint32_t command : {cmd::kNextPack, cmd::kLastPack, cmd::kGoToPack, cmd::kBatchExport})
        EXPECT_FALSE(workbench::CommandEnabled(command, Pane::Tree)) << command;
    view.LastPack();
    view.FirstPack();
    view.GoToPack();
    EXPECT_EQ(numbers.asked, 0);
    EXPECT_EQ(view.Archive().nCurPack, 0u);
}

// The first open succeeds; the second targets a deleted file, so one message naming it appears and
// the view is left reset with the plain window title.
TEST_F(OpenTest, VanishedDataFileIsReportedAndTheViewStaysReset) {
    OpenArchive();
    std::filesystem::remove(game.looseSound);
    Open(game.looseSound);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("bgm.g1l"), std::string::npos);
    EXPECT_FALSE(workbench::g_bFileOpen);
    EXPECT_EQ(display.caption, workbench::kMainWindowTitle);
}

// After ShowSplashOnReset, a reset returns to the splash with an empty status and the plain title;
// the file and frame flags go down while the pack flag stays up.
TEST_F(OpenTest, ResetShowsTheSplashAgainWhenTheTreeAsks) {
    OpenArchive();
    view.ShowSplashOnReset();
    view.ResetView();
    EXPECT_EQ(display.shows, RecordingDisplay::Shows::Splash);
    EXPECT_EQ(display.status, "");
    EXPECT_EQ(display.caption, workbench::kMainWindowTitle);
    EXPECT_FALSE(workbench::g_bFileOpen || workbench::g_bFrameCmds);
    EXPECT_TRUE(workbench::g_bPackLoaded) << "the data-block commands stay";
}

// The game-folder command's chooser cancelled: the open file comes back as it was shown.
TEST_F(OpenTest, AnUndoneResetShowsTheOpenFileAsBefore) {
    OpenArchive();
    // Save and revert are raised by hand; the undo must restore them together with the picture,
    // caption and status taken before the reset.
    workbench::g_bCanSave = true;  // an edit held in memory
    workbench::g_bCanRevert = true;
    const std::string caption = display.caption;
    const std::string status = display.status;
    ASSERT_TRUE(view.Picture());
    const workbench::DisplayPicture picture = *view.Picture();
    view.ShowSplashOnReset();
    view.ResetView();
    view.UndoGameFolderReset();
    EXPECT_EQ(display.shows, RecordingDisplay::Shows::Picture);
    ASSERT_TRUE(view.Picture());
    EXPECT_EQ(*view.Picture(), picture);
    EXPECT_EQ(display.caption, caption);
    EXPECT_EQ(display.status, status);
    EXPECT_TRUE(workbench::g_bFileOpen && workbench::g_bFrameCmds);
    EXPECT_TRUE(workbench::g_bCanSave && workbench::g_bCanRevert);

    // The second undo finds nothing stored, so it changes nothing and the file stays open.
    view.UndoGameFolderReset();
    EXPECT_TRUE(workbench::g_bFileOpen) << "a second undo has nothing to put back";
}

}  // namespace
