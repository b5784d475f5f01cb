// The batch export of the sample archive's pictures and their batch import after one was
// edited, through the batch dialogs and the progress window, driven by keys and clicks.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/pack_tree.h"
#include "game_steps.h"
#include "tests/fixtures/archive_reader.h"
#include "tests/fixtures/game_folder_builder.h"

namespace winprogram {
namespace {

using fixtures::Bytes;

constexpr char kExportTitle[] = "批量导出参数设定";
constexpr char kImportTitle[] = "批量导入参数设定";

std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Presses the progress window's start button ("开始", at 14, 58 of its 299 × 90 dialog units,
// 58 × 14 large); gives the progress window.
std::string StartBatch(const ProgramUnderWine& program, const std::string& step) {
    const std::string progress = WaitForOtherWindow(program.MainWindow(), "the progress window");
    program.Screenshot(step);
    Activate(progress);
    ClickInWindow(progress, (14.0 + 29.0) / 299.0, (58.0 + 7.0) / 90.0);
    return progress;
}

TEST(Batches, PicturesExportedEditedAndImportedComeBackInTheArchive) {
    testsupport::ScratchFolder scratch;
    const fixtures::BuiltGameFolder game = fixtures::WriteSampleGameFolder(scratch / "game");
    const std::vector<Bytes> storedBefore = fixtures::ReadArchiveEntries(game.archive.indexPath, false);
    const std::filesystem::path mods = scratch / "mods";
    std::filesystem::create_directories(mods);

    ProgramUnderWine program({Language::Chinese, game.folder, false});
    OpenGameAndSelectArchive(program, FrameCaption(1, 4, 1, 3));

    // Batch, its second item; packs 1 to 9, pictures (the kind chosen at first), into the folder.
    program.PressInMainWindow({"alt+b", "Down", "Return"});
    const std::string exportDialog = WaitForWindowTitled(kExportTitle);
    Activate(exportDialog);
    TypeText("1");
    PressKeys({"Tab"});
    TypeText("9");
    PressKeys({"Tab", "Tab", "Tab", "Tab"});  // past OK, Cancel and the kinds to the folder
    TypeText(WindowsPath(mods) + "\\");
    program.Screenshot("export-parameters");
    PressKeys({"Return"});
    WaitUntilGone(exportDialog, "the export dialog");
    WaitUntilGone(StartBatch(program, "export-progress"), "the progress window at the end of the export");
    EXPECT_EQ(FileNames(mods), (std::vector<std::string>{"00000001_00001.bmp", "00000001_00002.bmp",
                                                         "00000001_00003.bmp", "00000003_00001.bmp"}));

    // The raw texture of pack 1 edited as an image editor would: every pixel inverted.
    Bytes edited = testsupport::ReadFileBytes(mods / "00000001_00003.bmp");
    ASSERT_EQ(edited.size(), 54u + 4 * 2 * 4);
    for (std::size_t at = 54; at < edited.size(); ++at) edited[at] = static_cast<std::uint8_t>(~edited[at]);
    testsupport::WriteFileBytes(mods / "00000001_00003.bmp", edited);

    // Batch, its first item; the folder field comes after OK and Cancel.
    program.PressInMainWindow({"alt+b", "Return"});
    const std::string importDialog = WaitForWindowTitled(kImportTitle);
    Activate(importDialog);
    PressKeys({"Tab", "Tab"});
    TypeText(WindowsPath(mods));
    program.Screenshot("import-parameters");
    PressKeys({"Return"});
    WaitUntilGone(importDialog, "the import dialog");
    const std::string progress = StartBatch(program, "import-progress");
    // The import ends with its result in a box over the progress window, then opens the data
    // file again.
    const std::string result =
        WaitForWindowBesides({program.MainWindow(), progress}, "the box with the import's result");
    program.Screenshot("import-result");
    Activate(result);
    PressKeys({"Return"});
    WaitUntilGone(result, "the box with the import's result");
    WaitUntilGone(progress, "the progress window at the end of the import");
    program.WaitForTitle(FrameCaption(1, 4, 1, 3));
    program.Close();

    const std::vector<Bytes> storedAfter = fixtures::ReadArchiveEntries(game.archive.indexPath, false);
    ASSERT_EQ(storedAfter.size(), storedBefore.size());
    EXPECT_EQ(storedAfter[1], storedBefore[1]) << "the sound pack had no picture";
    EXPECT_EQ(storedAfter[3], storedBefore[3]) << "the model pack had no picture";
    const std::vector<fixtures::RecordFields> records =
        fixtures::ReadIndexRecords(game.archive.indexPath, false);
    engine::CPackTree pack;
    ASSERT_TRUE(pack.LoadRoot(game.archive.dataPath, records[0].offset,
                              static_cast<std::uint32_t>(records[0].storedSize), engine::ByteOrder::Little)
                    .done);
    ASSERT_EQ(pack.frames.size(), 3u);
    const engine::PackNode* raw = pack.Resolve(pack.frames[2]);
    ASSERT_NE(raw, nullptr);
    ASSERT_GE(raw->size, 32u);
    EXPECT_EQ(Bytes(raw->data.begin() + (raw->size - 32), raw->data.begin() + raw->size),
              Bytes(edited.begin() + 54, edited.end()));
}

}  // namespace
}  // namespace winprogram
