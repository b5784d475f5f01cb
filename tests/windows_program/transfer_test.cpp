// A frame exported and a picture imported through the common file dialogs, then saved: the
// archive, read back by the Linux engine, changed in that frame and nowhere else.
#include <gtest/gtest.h>

#include "engine/pack_tree.h"
#include "game_steps.h"
#include "tests/fixtures/archive_reader.h"
#include "tests/fixtures/game_folder_builder.h"
#include "tests/fixtures/library_pictures.h"
#include "tests/fixtures/picture_builder.h"

namespace winprogram {
namespace {

namespace sample = fixtures::sample_game;
using fixtures::Bytes;

// The frames' bytes of the pack stored in `entry` of the archive at `index`.
std::vector<Bytes> PackFrames(const std::filesystem::path& index, std::size_t entry) {
    const std::vector<fixtures::RecordFields> records = fixtures::ReadIndexRecords(index, false);
    engine::CPackTree tree;
    const engine::Outcome loaded =
        tree.LoadRoot(index.parent_path() / "LINKDATA.BIN", records.at(entry).offset,
                      static_cast<std::uint32_t>(records.at(entry).storedSize), engine::ByteOrder::Little);
    EXPECT_TRUE(loaded.done) << "pack " << entry + 1 << " of " << index << " does not load";
    std::vector<Bytes> frames;
    for (const engine::PackLocator& frame : tree.frames) {
        const engine::PackNode* node = tree.Resolve(frame);
        frames.emplace_back(node->data.begin(), node->data.begin() + node->size);
    }
    return frames;
}

// No temporary pack is left under the program folder: a save ends by deleting them.
bool NoTemporaryPacks(const std::filesystem::path& programFolder) {
    std::error_code error;
    for (const auto& file : std::filesystem::recursive_directory_iterator(programFolder / "temppacks", error))
        if (file.path().extension() == ".sbd") return false;
    return !error;
}

TEST(FrameTransfer, AnExportedFrameHasTheStoredPixelsAndAnImportedOneIsAllThatASaveChanges) {
    testsupport::ScratchFolder scratch;
    const fixtures::BuiltGameFolder game = fixtures::WriteSampleGameFolder(scratch / "game");
    const std::vector<Bytes> storedBefore = fixtures::ReadArchiveEntries(game.archive.indexPath, false);
    const std::vector<Bytes> framesBefore = PackFrames(game.archive.indexPath, 0);
    ASSERT_EQ(framesBefore.size(), 3u);

    ProgramUnderWine program({Language::Chinese, game.folder, false});
    OpenGameAndSelectArchive(program, FrameCaption(1, 4, 1, 3));
    program.PressInMainWindow({"ctrl+v", "ctrl+v"});
    program.WaitForTitle(FrameCaption(1, 4, 3, 3));  // the 4 × 2 texture of raw pixels

    // Export: the file holds the stored pixels, alpha and all.
    const std::filesystem::path exported = scratch / "exported.png";
    program.PressInMainWindow({"ctrl+e"});
    AnswerFileDialog(program.MainWindow(), WindowsPath(exported));
    std::optional<fixtures::DecodedBgra> picture;
    WaitUntil(
        [&] {
            std::error_code error;
            if (!std::filesystem::exists(exported, error)) return false;
            picture = fixtures::DecodePngWithLibpng(testsupport::ReadFileBytes(exported));
            return picture.has_value();
        },
        "the exported picture " + exported.string());
    EXPECT_EQ(picture->width, sample::kRawPixels.width);
    EXPECT_EQ(picture->height, sample::kRawPixels.height);
    EXPECT_EQ(picture->pixels, fixtures::SampleRawPixels());

    // Import: a picture of other pixels, opaque so that the screen shows them as they are.
    Bytes pixels = fixtures::PatternBgra(4, 2, 11);
    for (std::size_t alpha = 3; alpha < pixels.size(); alpha += 4) pixels[alpha] = 0xFF;
    const std::filesystem::path imported = scratch / "imported.png";
    testsupport::WriteFileBytes(imported,
                                fixtures::BuildPng({4, 2, 8, 6, fixtures::RgbaOfBgra(pixels), {}, {}}));
    program.PressInMainWindow({"ctrl+i"});
    AnswerFileDialog(program.MainWindow(), WindowsPath(imported));
    WaitUntil([&] { return FindPicture(program.Screenshot("imported"), pixels, 4, 2).size() == 1; },
              "the imported pixels on the screen");

    program.PressInMainWindow({"ctrl+s"});
    WaitUntil(
        [&] {
            try {
                return NoTemporaryPacks(program.Folder()) &&
                       fixtures::ReadArchiveEntries(game.archive.indexPath, false).at(0) != storedBefore[0];
            } catch (const std::exception&) {
                return false;  // caught between the two files' replacement
            }
        },
        "the save to rewrite pack 1 and delete its temporary pack");
    program.WaitForTitle(FrameCaption(1, 4, 3, 3));
    program.Screenshot("saved");
    program.Close();

    const std::vector<Bytes> storedAfter = fixtures::ReadArchiveEntries(game.archive.indexPath, false);
    ASSERT_EQ(storedAfter.size(), storedBefore.size());
    for (std::size_t entry = 1; entry < storedBefore.size(); ++entry)
        EXPECT_EQ(storedAfter[entry], storedBefore[entry]) << "entry " << entry + 1 << " changed";
    const std::vector<Bytes> framesAfter = PackFrames(game.archive.indexPath, 0);
    ASSERT_EQ(framesAfter.size(), 3u);
    EXPECT_EQ(framesAfter[0], framesBefore[0]);
    EXPECT_EQ(framesAfter[1], framesBefore[1]);
    // The texture's header as it was, then the imported pixels as they were.
    const std::size_t header = framesBefore[2].size() - pixels.size();
    Bytes expected(framesBefore[2].begin(), framesBefore[2].begin() + header);
    fixtures::AppendBytes(expected, pixels);
    EXPECT_EQ(framesAfter[2], expected);
}

}  // namespace
}  // namespace winprogram
