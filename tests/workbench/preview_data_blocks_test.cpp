// The data-block commands and the folder sound conversions from the preview: a data block moves
// the pack shown, the import loads it again with save and revert enabled, a save keeps it; the
// conversions take the pack shown for the value of new sounds.
#include "engine/entry_codecs.h"
#include "engine/temp_packs.h"
#include "tests/engine/shown_failure.h"
#include "tests/fixtures/pack_builders.h"
#include "tests/workbench/preview_fixture.h"

namespace {

using testsupport::PreviewTest;
namespace sample = fixtures::sample_game;

// Adds pack and export helpers, plus two scratch folders used as the sources and targets of the
// folder conversions.
class DataBlocksTest : public PreviewTest {
  protected:
    // The number prompt answers with the pack number, so the answer must be queued before GoToPack
    // runs.
    void GoToPack(std::uint32_t pack) {
        numbers.answers = {std::to_string(pack)};
        view.GoToPack();
    }
    // The file prompt answers with `name`, and the returned path assumes the export writes to that
    // name unchanged.
    std::filesystem::path ExportPack(std::uint32_t pack, const std::string& name) {
        GoToPack(pack);
        files.answers = {program.Path() / name};
        view.ExportDataBlock();
        return program.Path() / name;
    }

    testsupport::ScratchFolder sounds;
    testsupport::ScratchFolder converted;
};

// Pack 1 is exported, then imported over pack 3. Its temporary pack is index 2, so temporary packs
// are numbered from zero.
TEST_F(DataBlocksTest, AnImportedBlockIsLoadedAgainWithSaveAndRevertAndSavedIntoTheArchive) {
    OpenArchive();
    const std::filesystem::path block = ExportPack(1, "pack1.data");
    ASSERT_EQ(view.Archive().nFrameCount, sample::kFrameCounts[0]);

    GoToPack(3);
    files.answers = {block};
    view.ImportDataBlock();
    EXPECT_EQ(view.Archive().nCurPack, 3u);
    EXPECT_EQ(view.Archive().nFrameCount, sample::kFrameCounts[0]) << "pack 3 now holds pack 1's frames";
    EXPECT_TRUE(workbench::g_bCanSave && workbench::g_bCanRevert);
    const std::filesystem::path tempPack = engine::TempPackPath(TempPackFolder(), 2);
    EXPECT_EQ(testsupport::Shown(engine::DecodeStoredEntry(testsupport::ReadFileBytes(tempPack),
                                                           engine::ByteOrder::Little))
                  .compression,
              engine::CompressionKind::ChunkedZlib)
        << "encoded like pack 3's stored entry";

    // Before the save the export still reads the stored pack, not the temporary one.
    files.answers = {program.Path() / "pack3.data"};
    // Before the save, the export still reads pack 3 from the archive, so its bytes differ from
    // the imported block.
    view.ExportDataBlock();
    EXPECT_NE(testsupport::ReadFileBytes(program.Path() / "pack3.data"), testsupport::ReadFileBytes(block));

    // Saving removes the temporary pack and stays on pack 3, whose export then equals the imported
    // block.
    view.Save();
    EXPECT_FALSE(std::filesystem::exists(tempPack));
    EXPECT_EQ(view.Archive().nCurPack, 3u);
    EXPECT_EQ(view.Archive().nFrameCount, sample::kFrameCounts[0]);
    ExportPack(3, "saved3.data");
    EXPECT_EQ(testsupport::ReadFileBytes(program.Path() / "saved3.data"), testsupport::ReadFileBytes(block));
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
}

// Answering "loose" yields "loose.data", so the export appends the extension. A loose file exports
// as its whole bytes, and an import writes temporary pack 0.
TEST_F(DataBlocksTest, ALooseFileIsOneWholeBlockInTemporaryPackZero) {
    Open(game.looseSound);
    files.answers = {program.Path() / "loose"};
    view.ExportDataBlock();
    EXPECT_EQ(testsupport::ReadFileBytes(program.Path() / "loose.data"),
              testsupport::ReadFileBytes(game.looseSound));

    const fixtures::Bytes other = fixtures::BuildG1l(fixtures::BuildZsnd(fixtures::PatternBytes(300, 8)));
    testsupport::WriteFileBytes(program.Path() / "other.data", other);
    files.answers = {program.Path() / "other.data"};
    view.ImportDataBlock();
    EXPECT_EQ(testsupport::ReadFileBytes(engine::TempPackPath(TempPackFolder(), 0)), other);
    EXPECT_TRUE(workbench::g_bCanSave && workbench::g_bCanRevert);
}

// Neither command consumes a file answer without a loaded pack, so both stay queued and no
// temppacks folder is created.
TEST_F(DataBlocksTest, WithoutALoadedPackNeitherCommandAsksForAFile) {
    files.answers = {program.Path() / "x.data", program.Path() / "y.data"};
    view.ExportDataBlock();
    view.ImportDataBlock();
    EXPECT_EQ(files.answers.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(program.Path() / "temppacks"));
}

// Each conversion asks for its source folder, then its target, in that order. Each run shows one
// completion box, three in all.
TEST_F(DataBlocksTest, TheFolderConversionsUseThePackShownAndTheFolderPrompt) {
    testsupport::WriteFileBytes(sounds / "bgm.g1l", testsupport::ReadFileBytes(game.looseSound));
    folders.answers = {sounds.Path(), converted.Path()};
    view.BatchG1lToOgg();
    EXPECT_EQ(testsupport::ReadFileBytes(converted / "bgm.ogg"), game.soundOgg);

    // The output is 60 bytes longer than the ogg. Byte 44 is 1 when pack 34 is shown and 0 for
    // pack 2.
    for (const std::uint32_t pack : {34u, 2u}) {
        view.Archive().nCurPack = pack;
        folders.answers = {converted.Path(), sounds.Path()};
        view.BatchOggToG1l();
        const fixtures::Bytes g1l = testsupport::ReadFileBytes(sounds / "bgm.g1l");
        ASSERT_EQ(g1l.size(), game.soundOgg.size() + 60);
        EXPECT_EQ(g1l.at(44), pack == 34 ? 1 : 0) << "the flag word of pack " << pack;
    }
    // After the last run, with pack 2 shown, the rebuilt file equals the loose sample sound.
    EXPECT_EQ(testsupport::ReadFileBytes(sounds / "bgm.g1l"), testsupport::ReadFileBytes(game.looseSound));
    EXPECT_EQ(folders.titles,
              (std::vector<std::string>{"请指定存放g1l文件的源目录", "请指定存放转换后ogg文件的存放路径",
                                        "请指定存放ogg文件的源目录", "请指定存放转换后g1l文件的存放路径",
                                        "请指定存放ogg文件的源目录", "请指定存放转换后g1l文件的存放路径"}));
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(messages.shown[0].text, "目录下所有g1l文件转换完成！");
    EXPECT_EQ(messages.shown[2].text, "目录下所有ogg文件转换完成！");
}

}  // namespace
