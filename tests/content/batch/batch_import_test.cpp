// The batch imports on a synthetic game in both byte orders: which packs are loaded, what
// replaces what, what the data file holds after the rebuild, and what is kept when a step fails.
#include <gtest/gtest.h>

#include "content/batch/batch_change_log.h"
#include "content/pictures/picture_files.h"
#include "content/save_revert.h"
#include "content/sounds/sound_stream.h"
#include "content/temp_pack_writer.h"
#include "engine/alloc_or_warn.h"
#include "tests/content/batch/batch_test_support.h"
#include "tests/support/new_line.h"

namespace batchtest {
namespace {

using content::BatchKind;

constexpr std::uint32_t kChainOfDxt16 = 128;  // one level of 16 x 16 4-bpp blocks

// A 24-bit top-down BMP of `width` x `height`; the pixels it loads as (alpha 255) in `loaded`.
Bytes Bmp24(std::uint32_t width, std::uint32_t height, std::uint32_t seed, Bytes* loaded = nullptr) {
    // The pattern has four bytes per pixel in B, G, R, A order, so the loops below step by 4.
    const Bytes bgra = fixtures::PatternBgra(width, height, seed);
    fixtures::BmpSpec spec;
    spec.width = static_cast<std::int32_t>(width);
    // A negative BMP height marks the rows as stored top-down, so the rows keep the pattern's
    // order.
    spec.height = -static_cast<std::int32_t>(height);
    // Copies only the first three bytes of each pixel, dropping alpha, which gives the 24-bit
    // rows.
    for (std::size_t i = 0; i < bgra.size(); i += 4)
        spec.rows.insert(spec.rows.end(), &bgra[i], &bgra[i] + 3);
    // A 24-bit BMP has no alpha, so the pixels it loads as are the pattern with every alpha byte
    // (index 3, 7, 11, …) forced to 0xFF.
    if (loaded) {
        *loaded = bgra;
        for (std::size_t i = 3; i < loaded->size(); i += 4) (*loaded)[i] = 0xFF;
    }
    return fixtures::BuildBmp(spec);
}

// Unlike Bmp24, `loaded` must not be null, and it is the pattern as generated, alpha included.
Bytes Png(std::uint32_t width, std::uint32_t height, std::uint32_t seed, Bytes* loaded) {
    *loaded = fixtures::PatternBgra(width, height, seed);
    return content::EncodeBgraImage(*loaded, width, height, "png").result.value();
}

// The first `headerSize` bytes of `texture` with byte 2 set to `sizeByte`, then `pixels`.
Bytes TextureWith(const Bytes& texture, std::size_t headerSize, std::uint8_t sizeByte, const Bytes& pixels) {
    // Requires `texture` to hold at least `headerSize` bytes and `headerSize` to exceed 2. Callers
    // pass size byte 0x44 for the 16 x 16 picture, 0x22 for 4 x 4 and 0x23 for 8 x 4.
    Bytes node(texture.begin(), texture.begin() + static_cast<std::ptrdiff_t>(headerSize));
    node[2] = sizeByte;
    fixtures::AppendBytes(node, pixels);
    return node;
}

// The two header words of a sound stream that the sound tests compare after a replacement.
struct ZsndWords {
    std::uint32_t value;
    std::uint32_t flag;
};

// Relies on the stream having a readable header; `value()` is taken without a check.
ZsndWords WordsOf(const Bytes& stream) {
    const content::ZsndHeader header = content::ReadZsndHeader(stream).value();
    return {header.value, header.flag};
}

// A stream that cannot be unwrapped records a non-fatal failure and yields empty bytes, so the
// comparison that follows fails instead of dereferencing an empty result.
Bytes Unwrapped(const Bytes& stream) {
    const engine::Expected<Bytes> ogg = content::UnwrapSoundStream(stream);
    EXPECT_TRUE(ogg);
    return ogg ? *ogg : Bytes{};
}

// The bool parameter is the byte order (true names the big-endian instance). It is passed to the
// game and to every fixture builder, so each test runs once per order.
class BatchImport : public ::testing::TestWithParam<bool> {
  protected:
    // Members are initialized in declaration order: `storedBefore` must stay below `game` so it
    // snapshots the data file's entries after the game is built and before any test step.
    BatchGame game{GetParam()};
    // Tests that need converted blocks set `converter.blocks`. With none set, conversion fails, as
    // the refused-picture tests show.
    frametest::BlockConverter converter;
    std::vector<Bytes> storedBefore = game.StoredEntries();
};

TEST_P(BatchImport, AnEmptyFolderStillCommitsTheUnsavedEditsOfBeforeTheImport) {
    game.LoadLikeView(game::kModelPack);
    const Bytes edited = fixtures::BuildG1m(40, 9, GetParam());
    // The edit is written to a temporary pack and the pack is then reloaded, so the only copy of
    // the edit is in that temporary pack when the batch runs.
    ASSERT_TRUE(game.curPack.ReplaceNodeData(game.curPack.models.at(0), edited));
    ASSERT_EQ(content::WritePackToTempPack(game.curPack, game.file.dataFileName, game.file.dataFilePath,
                                           game::kModelPack),
              content::TempPackWrite::Written);
    game.LoadLikeView(game::kModelPack);
    // Marks the model pack as the one on display, so the batch has an open pack to deal with even
    // though the folder is empty.
    game.shownPack = game::kModelPack;

    game.Run(BatchKind::Pictures);

    EXPECT_EQ(game.progress.statuses, FullImportStatuses());
    EXPECT_EQ(game.view.calls, (std::vector<std::string>{"clear", "post"}));
    EXPECT_EQ(game.progress.finished, 1);
    EXPECT_FALSE(game.busy);
    EXPECT_EQ(ShownTexts(game.sink), std::vector<std::string>{"文件夹中没有可导入的文件：" +
                                                              platform::Utf8FromPath(game.mods.Path())});
    EXPECT_EQ(game.sink.shown[0].icon, platform::MessageIcon::Information);
    // The rebuild after an empty import still commits the temporary pack: the reopened model is
    // the edit.
    EXPECT_EQ(game.ItemAfterReopen(game::kModelPack, &engine::CPackTree::models, 1), edited);
    const std::vector<Bytes> storedAfter = game.StoredEntries();
    // Entries are indexed from 0 while packs count from 1, hence `pack - 1`; only the model pack
    // may differ.
    for (std::uint32_t pack = 1; pack <= game::kPackCount; ++pack) {
        if (pack == game::kModelPack) continue;
        EXPECT_EQ(storedAfter[pack - 1], storedBefore[pack - 1]) << pack;
    }
}

TEST_P(BatchImport, PicturesGoIntoTheirTexturesBmpBeforePngAnyLetterCase) {
    // 4096 converter bytes are more than enough; only the first 128 end up in the 16 x 16 DXT
    // frame.
    converter.blocks = fixtures::PatternBytes(4096, 11);
    Bytes bmpPixels, pngPixels, upperPixels;
    // Frame 1 of pack 1 is a block texture, so this 16 x 16 BMP goes through the converter.
    game.WriteModFile("00000001_00001.bmp", Bmp24(16, 16, 1));
    game.WriteModFile("00000001_00002.bmp", Bmp24(4, 4, 2, &bmpPixels));
    game.WriteModFile("00000001_00002.png", Png(4, 4, 3, &pngPixels));
    game.WriteModFile("00000001_00009.bmp", Bmp24(4, 4, 4));  // beyond the pack's frames
    game.WriteModFile("00000002_00001.PNG", Png(8, 4, 5, &upperPixels));
    game.WriteModFile("00000002_00002.bmp", Bmp24(4, 4, 6));                // frame 2 is a sound
    game.WriteModFile("00000003_cover.png", Png(4, 4, 7, &pngPixels));      // no item number
    std::filesystem::create_directories(game.mods / "00000004_00001.bmp");  // a folder, not a file

    game.Run(BatchKind::Pictures);

    // Trace: pack 1 is loaded and frames 1 and 2 shown (item 9 is skipped). Pack 2 is loaded and
    // frame 1 shown (frame 2 is a sound). Pack 3 is loaded for its name without an item number,
    // but nothing is shown. Pack 4 is never loaded because its entry is a folder.
    EXPECT_EQ(game.view.calls, (std::vector<std::string>{"clear", "load 1", "show 1", "show 2", "load 2",
                                                         "show 1", "load 3", "post"}));
    EXPECT_EQ(game.view.shownTexturesFit, (std::vector<bool>{true, true, true}));
    // One bar over the packs of the file, moved as each pack is done, loaded or not.
    EXPECT_EQ(game.progress.bar,
              (std::vector<std::string>{"range 5", "pos 0", "pos 1", "pos 2", "pos 3", "pos 4", "pos 5"}));
    EXPECT_EQ(game.progress.statuses, FullImportStatuses());
    EXPECT_EQ(ShownTexts(game.sink), std::vector<std::string>{ImportResult(3, 0, 2)});
    EXPECT_EQ(game.sink.shown[0].icon, platform::MessageIcon::Information);
    EXPECT_FALSE(std::filesystem::exists(game.mods / "quarnel-import-failures.txt"));
    // Pack 3 was loaded but not changed, so no temporary pack is left for it.
    EXPECT_FALSE(std::filesystem::exists(game.TempPack(game::kFlaggedSoundPack)));

    const Bytes dxt = DxtTexture(GetParam());
    const Bytes blocks(converter.blocks->begin(), converter.blocks->begin() + kChainOfDxt16);
    // The block texture keeps its first 8 header bytes, gets 0x44 for 16 x 16, and takes exactly
    // one level of converter output.
    EXPECT_EQ(game.ItemAfterReopen(1, &engine::CPackTree::frames, 1), TextureWith(dxt, 8, 0x44, blocks));
    EXPECT_EQ(game.ItemAfterReopen(1, &engine::CPackTree::frames, 2),
              TextureWith(RawTexture(GetParam(), 1), 8, 0x22, bmpPixels));
    EXPECT_EQ(game.ItemAfterReopen(2, &engine::CPackTree::frames, 1),
              TextureWith(RawTexture(GetParam(), 2), 8, 0x23, upperPixels));
    // Importing a picture into pack 2 leaves the sound beside it as it was.
    EXPECT_EQ(Unwrapped(game.ItemAfterReopen(2, &engine::CPackTree::sounds, 1)), game.ogg);
    const std::vector<Bytes> storedAfter = game.StoredEntries();
    // Packs 3 to 5 keep their stored bytes, including pack 3 even though it was loaded.
    for (std::uint32_t pack = 3; pack <= game::kPackCount; ++pack)
        EXPECT_EQ(storedAfter[pack - 1], storedBefore[pack - 1]) << pack;
}

TEST_P(BatchImport, WithTheRawImportModeABlockTextureTakesThePixelsAsTheyLoad) {
    game.settings.importRaw = true;
    Bytes pixels;
    game.WriteModFile("00000001_00001.bmp", Bmp24(8, 4, 1, &pixels));

    game.Run(BatchKind::Pictures);

    // In raw mode the block texture is written like a raw one: the 8 x 4 pixels as they load, with
    // size byte 0x23.
    Bytes expected = TextureWith(DxtTexture(GetParam()), 8, 0x23, pixels);
    expected[1] = 0x01;  // raw 32-bit; the mip nibble and every other header byte stay
    EXPECT_EQ(game.ItemAfterReopen(1, &engine::CPackTree::frames, 1), expected);
    // The raw mode never calls the converter.
    EXPECT_TRUE(converter.calls.empty());
}

// One refusal case. `name` also selects the file's bytes in the loop, and `converterFails` leaves
// the converter without blocks.
struct RefusedPicture {
    const char* name;
    std::string_view listed;  // the reason on the picture's line of the list
    bool converterFails;
};

std::string FailureList(const BatchGame& game) {
    const Bytes bytes = testsupport::ReadFileBytes(game.mods / "quarnel-import-failures.txt");
    return std::string(bytes.begin(), bytes.end());
}

// The expected tail of the batch's box: the count of unfinished items and the path of the list in
// the mods folder.
std::string FailureListLine(const BatchGame& game, std::uint32_t failed) {
    return std::to_string(failed) + " 项未能完成，清单已写入：\n " +
           platform::Utf8FromPath(game.mods / "quarnel-import-failures.txt");
}

TEST_P(BatchImport, APictureThatCannotBeStoredFaithfullyIsRefusedByNameAndTheOthersGoOn) {
    const RefusedPicture cases[] = {
        {"12 x 8", "图片的宽和高必须是2的幂，该图片没有导入", false},
        {"no picture", "文件读取失败！", false},
        {"converter fails", "图片转换失败，该图片没有导入", true},
        {"psd", "不支持这种图片格式：PSD", false},
    };
    for (const RefusedPicture& refused : cases) {
        SCOPED_TRACE(refused.name);
        // Each case gets its own game, so one case's boxes, list file and edits cannot leak into
        // the next.
        BatchGame fresh(GetParam());
        frametest::BlockConverter failing;
        if (!refused.converterFails) failing.blocks = fixtures::PatternBytes(4096, 1);
        Bytes psd = fixtures::PatternBytes(300, 2);
        // The PSD signature at the start makes the file recognizably PSD, so it is refused by
        // format and not as unreadable.
        std::copy_n("8BPS", 4, psd.begin());
        const std::string_view name = refused.name;
        // 12 x 8 is not a power of two on one side; 16 x 16 needs the failing converter; the last
        // choice is bytes that form no picture at all.
        const Bytes bad = name == "12 x 8"         ? Bmp24(12, 8, 1)
                          : refused.converterFails ? Bmp24(16, 16, 1)
                          : name == "psd"          ? psd
                                                   : fixtures::PatternBytes(300, 2);
        // Every bad file targets frame 1, the block texture, while frame 2 gets a good 4 x 4 BMP.
        fresh.WriteModFile("00000001_00001.bmp", bad);
        Bytes goodPixels;
        fresh.WriteModFile("00000001_00002.bmp", Bmp24(4, 4, 2, &goodPixels));

        fresh.Run(BatchKind::Pictures);

        // The converter's own box, then the one box of the batch; the picture is on the list.
        ASSERT_EQ(fresh.sink.shown.size(), refused.converterFails ? 2u : 1u);
        EXPECT_EQ(fresh.sink.shown.back().text, ImportResult(1, 1, 1) + "\n" + FailureListLine(fresh, 1));
        EXPECT_EQ(fresh.sink.shown.back().icon, platform::MessageIcon::Warning);
        // The list holds one line per refused file: the file name, a tab, the reason, then a
        // newline.
        EXPECT_EQ(FailureList(fresh), "00000001_00001.bmp\t" + std::string(refused.listed) + "\n");
        // Only frame 2 is shown; the refused frame 1 never is.
        EXPECT_EQ(fresh.view.calls, (std::vector<std::string>{"clear", "load 1", "show 2", "post"}));
        // The refused frame keeps its original bytes after the rebuild.
        EXPECT_EQ(fresh.ItemAfterReopen(1, &engine::CPackTree::frames, 1), DxtTexture(GetParam()));
        EXPECT_EQ(fresh.ItemAfterReopen(1, &engine::CPackTree::frames, 2),
                  TextureWith(RawTexture(GetParam(), 1), 8, 0x22, goodPixels));
    }
}

// A converter that fails on every picture: its box comes once, the batch's once, and each
// picture has its line; a later import without refusals takes the list away.
TEST_P(BatchImport, ABatchOfRefusedPicturesGivesOneBoxAndOneLineForEach) {
    // The fixture's converter has no blocks, so this 16 x 16 picture for the block frame fails
    // conversion.
    game.WriteModFile("00000001_00001.bmp", Bmp24(16, 16, 1));
    game.WriteModFile("00000001_00002.bmp", Bmp24(12, 8, 2));
    // A `.png` name holding BMP bytes is still imported, so the format is judged by the content
    // and not the extension; this is the one imported item.
    game.WriteModFile("00000002_00001.png", Bmp24(16, 16, 3));

    game.Run(BatchKind::Pictures);

    EXPECT_EQ(ShownTexts(game.sink),
              (std::vector<std::string>{"BMP转换DDS发生超时错误！",
                                        ImportResult(1, 2, 1) + "\n" + FailureListLine(game, 2)}));
    // The list follows the file names: the converter failure first, then the size refusal.
    EXPECT_EQ(FailureList(game),
              "00000001_00001.bmp\t图片转换失败，该图片没有导入\n"
              "00000001_00002.bmp\t图片的宽和高必须是2的幂，该图片没有导入\n");

    // With both refused files gone, a rerun has no refusals, and the old list file is removed, not
    // left behind.
    std::filesystem::remove(game.mods / "00000001_00001.bmp");
    std::filesystem::remove(game.mods / "00000001_00002.bmp");
    game.sink.shown.clear();
    game.Run(BatchKind::Pictures);
    EXPECT_EQ(ShownTexts(game.sink), std::vector<std::string>{ImportResult(1, 0, 1)});
    EXPECT_FALSE(std::filesystem::exists(game.mods / "quarnel-import-failures.txt"));
}

// Memory that runs out for a picture's pixels: its box comes first, the picture is listed as
// unreadable, and the other pictures go on.
TEST_P(BatchImport, MemoryThatRunsOutForAPictureShowsItsBoxBeforeTheBatchsAndTheOthersGoOn) {
    constexpr std::uint32_t kSide = 1024;
    // 1024 × 1024 pixels × 4 bytes = 4,194,304 bytes for the decoded picture.
    constexpr std::uint64_t kPixelBytes = std::uint64_t{kSide} * kSide * 4;
    game.WriteModFile(
        "00000001_00001.png",
        fixtures::BuildPng({kSide, kSide, 8, 6, fixtures::PatternBgra(kSide, kSide, 1), {}, {}}));
    Bytes goodPixels;
    game.WriteModFile("00000001_00002.bmp", Bmp24(4, 4, 2, &goodPixels));

    // One byte under the picture's need makes only that allocation fail; the 4 x 4 BMP needs 64
    // bytes and still loads.
    engine::SetAllocationLimitForTests(kPixelBytes - 1);
    game.Run(BatchKind::Pictures);
    // The limit is lifted before the checks so the test's own reads are not limited.
    engine::SetAllocationLimitForTests(std::nullopt);

    // The allocation box names the full size that was asked for, and it comes before the batch's
    // box.
    EXPECT_EQ(ShownTexts(game.sink),
              (std::vector<std::string>{engine::AllocFailureText(kPixelBytes),
                                        ImportResult(1, 1, 1) + "\n" + FailureListLine(game, 1)}));
    EXPECT_EQ(FailureList(game), "00000001_00001.png\t文件读取失败！\n");
    EXPECT_EQ(game.ItemAfterReopen(1, &engine::CPackTree::frames, 1), DxtTexture(GetParam()));
    EXPECT_EQ(game.ItemAfterReopen(1, &engine::CPackTree::frames, 2),
              TextureWith(RawTexture(GetParam(), 1), 8, 0x22, goodPixels));
}

TEST_P(BatchImport, SoundsTakeTheValueWordOfTheStreamTheyReplace) {
    game.WriteModFile("00000002_00001.ogg", game.newOgg);
    game.WriteModFile("00000003_00001.OGG", game.newOgg);
    game.WriteModFile("00000005_00001.ogg", game.newOgg);  // a pack without sounds

    game.Run(BatchKind::Sounds);

    EXPECT_EQ(game.view.calls, (std::vector<std::string>{"clear", "load 2", "load 3", "load 5", "post"}));
    EXPECT_EQ(game.request.strBatchFolder,
              platform::Utf8FromPath(game.mods.Path()) + platform::kPathSeparator);
    const Bytes mixed = game.ItemAfterReopen(game::kMixedPack, &engine::CPackTree::sounds, 1);
    // The new stream takes over the value word and flag of the stream it replaces; here the value
    // is kept and the flag stays 0.
    EXPECT_EQ(WordsOf(mixed).value, game::kMixedSoundValue);
    EXPECT_EQ(WordsOf(mixed).flag, 0u);
    EXPECT_EQ(Unwrapped(mixed), game.newOgg);
    const Bytes flagged = game.ItemAfterReopen(game::kFlaggedSoundPack, &engine::CPackTree::sounds, 1);
    // In the flagged pack it is the other way round: the value stays 0 and the flag 1.
    EXPECT_EQ(WordsOf(flagged).value, 0u);
    EXPECT_EQ(WordsOf(flagged).flag, 1u);
    EXPECT_EQ(Unwrapped(flagged), game.newOgg);
    EXPECT_EQ(game.StoredEntries()[game::kRawPack - 1], storedBefore[game::kRawPack - 1]);
}

TEST_P(BatchImport, AModelFileReplacesExactlyTheModelAtItsPosition) {
    const Bytes model = fixtures::BuildG1m(123, 8, GetParam());
    game.WriteModFile("00000002_00001.g1m", model);
    // Item 2 is past the pack's models, so it is skipped and does not count.
    game.WriteModFile("00000002_00002.g1m", fixtures::PatternBytes(50, 9));  // beyond the models

    game.Run(BatchKind::Models);

    EXPECT_EQ(game.ItemAfterReopen(game::kMixedPack, &engine::CPackTree::models, 1), model);
    // The model import leaves the sound and the frame of the same pack as they were.
    EXPECT_EQ(Unwrapped(game.ItemAfterReopen(game::kMixedPack, &engine::CPackTree::sounds, 1)), game.ogg);
    EXPECT_EQ(game.ItemAfterReopen(game::kMixedPack, &engine::CPackTree::frames, 1),
              RawTexture(GetParam(), 2));
}

// A folder put together from links: a link to a file is that file; a link to a folder or to
// nothing is no file, and its pack is not loaded.
TEST_P(BatchImport, ALinkToAFileIsImportedLikeTheFileWhileOtherLinksAreNoFiles) {
    const Bytes model = fixtures::BuildG1m(123, 8, GetParam());
    testsupport::WriteFileBytes(game.program / "kept" / "model.g1m", model);
    // The link name has an upper-case extension and points at a real file; it imports like that
    // file.
    std::filesystem::create_symlink(game.program / "kept" / "model.g1m", game.mods / "00000002_00001.G1M");
    std::filesystem::create_directory_symlink(game.program / "kept", game.mods / "00000004_00001.g1m");
    std::filesystem::create_symlink(game.program / "gone.g1m", game.mods / "00000005_00001.g1m");

    game.Run(BatchKind::Models);

    EXPECT_EQ(game.view.calls, (std::vector<std::string>{"clear", "load 2", "post"}));
    EXPECT_EQ(game.ItemAfterReopen(game::kMixedPack, &engine::CPackTree::models, 1), model);
    const std::vector<Bytes> storedAfter = game.StoredEntries();
    // Only pack 2 may change.
    for (std::uint32_t pack : {1u, 3u, 4u, 5u}) EXPECT_EQ(storedAfter[pack - 1], storedBefore[pack - 1]) << pack;
}

TEST_P(BatchImport, DataBlocksAreEncodedLikeTheStoredEntryWithoutLoadingThePack) {
    const Bytes zp1Block = fixtures::CompressibleBytes(5000, 1);
    const Bytes chunkedBlock = fixtures::CompressibleBytes(7000, 2);
    const Bytes plainBlock = fixtures::PatternBytes(333, 3);
    // An older temporary pack of pack 1, not compressed: the data file's entry decides the coding.
    ASSERT_TRUE(
        engine::ClaimTempPackFolder(engine::TempPackFolder(game.file.dataFileName), game.file.dataFilePath));
    testsupport::WriteFileBytes(game.TempPack(1), fixtures::PatternBytes(64, 4));
    game.WriteModFile("00000001.data", zp1Block);
    game.WriteModFile("00000003.DATA", chunkedBlock);
    game.WriteModFile("00000005.data", plainBlock);

    game.Run(BatchKind::DataBlocks);

    // Data blocks are written without loading any pack into the view.
    EXPECT_EQ(game.view.calls, (std::vector<std::string>{"clear", "post"}));
    EXPECT_EQ(game.request.strBatchFolder, platform::Utf8FromPath(game.mods.Path()));
    EXPECT_EQ(game.progress.bar,
              (std::vector<std::string>{"range 5", "pos 0", "pos 1", "pos 2", "pos 3", "pos 4", "pos 5"}));
    const std::vector<Bytes> storedAfter = game.StoredEntries();
    EXPECT_EQ(game.DecodedEntry(1), zp1Block);
    // Pack 1 keeps its stored coding: the first four bytes are the same magic as before.
    EXPECT_EQ(Bytes(storedAfter[0].begin(), storedAfter[0].begin() + 4),
              Bytes(storedBefore[0].begin(), storedBefore[0].begin() + 4));  // the zp1 magic
    EXPECT_EQ(game.DecodedEntry(3), chunkedBlock);
    EXPECT_LT(storedAfter[2].size(), chunkedBlock.size());
    // Pack 5 is stored plain, so its entry is the block byte for byte.
    EXPECT_EQ(storedAfter[4], plainBlock);
    EXPECT_EQ(storedAfter[1], storedBefore[1]);
    EXPECT_EQ(storedAfter[3], storedBefore[3]);
    // The rebuild removes the stale temporary pack of pack 1.
    EXPECT_FALSE(std::filesystem::exists(game.TempPack(1)));
}

// A folder that another game's data file left holds no edit once its packs are saved: the batch
// takes it over. One that still holds that file's packs stops the batch with one message that
// names the file, before anything is written.
TEST_P(BatchImport, AFolderLeftByAnotherDataFileIsTakenOverOnlyWhenItHoldsNoPack) {
    const std::filesystem::path folder = engine::TempPackFolder(game.file.dataFileName);
    const std::string elsewhere = platform::Utf8FromPath(game.mods / "other game" / "LINKDATA.IDX");
    const Bytes block = fixtures::PatternBytes(333, 3);
    game.WriteModFile("00000005.data", block);
    // The same folder is cleared and claimed for the other data file in each round; only the first
    // round leaves a pack in it.
    for (bool holdsPack : {true, false}) {
        SCOPED_TRACE(holdsPack ? "holds a pack" : "holds none");
        game.sink.shown.clear();
        std::filesystem::remove_all(folder);
        ASSERT_TRUE(engine::ClaimTempPackFolder(folder, elsewhere));
        const Bytes othersEdit = fixtures::PatternBytes(64, 4);
        if (holdsPack) testsupport::WriteFileBytes(engine::TempPackPath(folder, 1), othersEdit);

        game.Run(BatchKind::DataBlocks);

        if (holdsPack) {
            ASSERT_EQ(game.sink.shown.size(), 2u);
            EXPECT_EQ(game.sink.shown[0].text, "临时数据包文件夹保存着另一个数据文件的修改，未使用：\r\n" + elsewhere +
                                                   "\r\n请先打开该数据文件，保存或撤销这些修改。");
            // `rfind(prefix, 0) == 0` checks that the second box starts with the stop message.
            EXPECT_EQ(game.sink.shown[1].text.rfind("批量导入已停止", 0), 0u);
            // The other file's edit is left as it was, and the data file is not touched.
            EXPECT_EQ(testsupport::ReadFileBytes(engine::TempPackPath(folder, 1)), othersEdit);
            EXPECT_EQ(game.StoredEntries(), storedBefore);
        } else {
            EXPECT_EQ(ShownTexts(game.sink), std::vector<std::string>{ImportResult(1, 0, 1)});
            // With no pack in the folder, the batch takes the folder over and writes pack 5.
            EXPECT_EQ(game.StoredEntries()[4], block);
        }
    }
}

// The test's own export of every pack as a data block and of every model, imported unchanged:
// every pack decodes to what it held before.
TEST_P(BatchImport, FilesExportedAndImportedUnchangedGiveBackEveryPack) {
    for (std::uint32_t pack = 1; pack <= game::kPackCount; ++pack) {
        char name[32];
        // `%.8u` zero-pads to eight digits, e.g. pack 3 gives `00000003.data`.
        std::snprintf(name, sizeof name, "%.8u.data", pack);
        game.WriteModFile(name, game.plainPacks[pack - 1]);
    }
    game.Run(BatchKind::DataBlocks);
    // An assertion, because the later checks mean nothing if fewer than all five packs were taken.
    ASSERT_EQ(ShownTexts(game.sink), std::vector<std::string>{ImportResult(5, 0, 5)});
    for (std::uint32_t pack = 1; pack <= game::kPackCount; ++pack)
        EXPECT_EQ(game.DecodedEntry(pack), game.plainPacks[pack - 1]) << pack;

    // These models are expected to be the ones the packs already hold, since every pack must
    // decode as before after the import.
    game.WriteModFile("00000002_00001.g1m", fixtures::BuildG1m(64, 3, GetParam()));
    game.WriteModFile("00000004_00001.g1m", fixtures::BuildG1m(80, 4, GetParam()));
    // Clears the earlier run's trace so the check sees only this import.
    game.view.calls.clear();
    game.Run(BatchKind::Models);
    EXPECT_EQ(game.view.calls, (std::vector<std::string>{"clear", "load 2", "load 4", "post"}));
    for (std::uint32_t pack = 1; pack <= game::kPackCount; ++pack)
        EXPECT_EQ(game.DecodedEntry(pack), game.plainPacks[pack - 1]) << pack;
}

TEST_P(BatchImport, AFailedRebuildKeepsTheTemporaryPacksAndTheNextSaveFinishesIt) {
    game.WriteModFile("00000002_00001.ogg", game.newOgg);
    const Bytes indexBefore = testsupport::ReadFileBytes(game.built.indexPath);
    // Writes are cut off only when the rebuild status appears, so the temporary packs of the
    // import are already written.
    game.progress.onStatus = [](const std::string& text) {
        // The status text must match exactly, trailing spaces included.
        if (text == "重构数据文件  ") platform::SetWriteBudgetForTests(0);
    };

    game.Run(BatchKind::Sounds);
    // The budget is restored right after the run so the reopen and save below can write.
    platform::SetWriteBudgetForTests(std::nullopt);

    std::vector<std::string> statuses = ImportStatusesTo(game::kPackCount, game::kPackCount);
    statuses.push_back("重构数据文件  ");
    EXPECT_EQ(game.progress.statuses, statuses);
    // The save's own box, then the result: nothing was rebuilt.
    ASSERT_EQ(game.sink.shown.size(), 2u);
    // One sound was taken, but no pack was rebuilt.
    EXPECT_EQ(game.sink.shown[1].text, ImportResult(1, 0, 0));
    EXPECT_EQ(game.view.calls.back(), "post");
    EXPECT_FALSE(game.busy);
    // The temporary pack survives the failed rebuild, and neither the index file nor any stored
    // entry changed.
    EXPECT_TRUE(std::filesystem::exists(game.TempPack(game::kMixedPack)));
    EXPECT_EQ(testsupport::ReadFileBytes(game.built.indexPath), indexBefore);
    EXPECT_EQ(game.StoredEntries(), storedBefore);

    // The reopen finds the temporary pack; saving then commits the import.
    game.LoadLikeView(1);
    const content::SaveResult saved = content::SaveEdits(game.curPack, game.archiveIndex, game.file, {1, 1},
                                                         game.settings.packMode, game.busy);
    ASSERT_TRUE(saved.saved);
    EXPECT_EQ(Unwrapped(game.ItemAfterReopen(game::kMixedPack, &engine::CPackTree::sounds, 1)), game.newOgg);
}

TEST_P(BatchImport, ATemporaryPackThatCannotBeWrittenStopsBeforeTheRebuildAndKeepsTheEdits) {
    game.WriteModFile("00000001_00001.g1m", fixtures::PatternBytes(10, 1));  // pack 1 has no model
    game.WriteModFile("00000002_00001.g1m", fixtures::PatternBytes(20, 2));
    game.WriteModFile("00000004_00001.g1m", fixtures::PatternBytes(30, 3));
    // The write budget drops to zero right after pack 4 is loaded, so pack 2's temporary pack is
    // already written and pack 4's cannot be.
    game.view.afterLoad = [](std::uint32_t pack) {
        if (pack == game::kModelPack) platform::SetWriteBudgetForTests(0);
    };

    game.Run(BatchKind::Models);
    platform::SetWriteBudgetForTests(std::nullopt);

    // The run ends with "resume" instead of "post", and no rebuild is attempted.
    EXPECT_EQ(game.view.calls, (std::vector<std::string>{"clear", "load 1", "load 2", "load 4", "resume"}));
    EXPECT_EQ(game.progress.statuses, ImportStatusesTo(game::kPackCount, game::kModelPack));
    // The writer's own box, then the one that says the import stopped and how far it came: the
    // model of pack 4 was taken, and stays in memory.
    ASSERT_EQ(game.sink.shown.size(), 2u);
    // Two models were taken (packs 2 and 4) and no pack was rebuilt.
    EXPECT_EQ(game.sink.shown[1].text,
              "批量导入已停止，数据文件没有重构。已写入临时数据包的修改仍然保留，可以保存。\n" +
                  ImportResult(2, 0, 0));
    EXPECT_FALSE(game.busy);
    EXPECT_EQ(game.progress.finished, 1);
    // Pack 4's model is kept only in memory, marked modified, so it can still be saved.
    EXPECT_TRUE(game.curPack.root.modified);
    const engine::PackNode* model = game.curPack.Resolve(game.curPack.models.at(0));
    EXPECT_EQ(Bytes(model->data.begin(), model->data.begin() + model->size), fixtures::PatternBytes(30, 3));
    EXPECT_TRUE(std::filesystem::exists(game.TempPack(game::kMixedPack)));
    // Pack 4's temporary pack was never written; pack 2's remains.
    EXPECT_FALSE(std::filesystem::exists(game.TempPack(game::kModelPack)));
    EXPECT_EQ(game.StoredEntries(), storedBefore);
}

TEST_P(BatchImport, AnEditMadeByHandBeforeTheBatchIsWrittenBeforeTheFirstLoad) {
    game.LoadLikeView(game::kModelPack);
    const Bytes edited = fixtures::BuildG1m(44, 4, GetParam());
    ASSERT_TRUE(game.curPack.ReplaceNodeData(game.curPack.models.at(0), edited));
    // The hand edit stays in memory, unsaved; the batch must write it before it loads another
    // pack, or the edit would be lost.
    game.shownPack = game::kModelPack;
    game.WriteModFile("00000002_00001.ogg", game.newOgg);

    game.Run(BatchKind::Sounds);

    EXPECT_EQ(game.ItemAfterReopen(game::kModelPack, &engine::CPackTree::models, 1), edited);
    EXPECT_EQ(Unwrapped(game.ItemAfterReopen(game::kMixedPack, &engine::CPackTree::sounds, 1)), game.newOgg);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, BatchImport, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Names the two instances after the byte order the parameter selects.
                             return info.param ? "BigEndian" : "LittleEndian";
                         });

std::string LogText(const BatchGame& game) {
    // The change log lives in the program folder, not the mods folder.
    const Bytes bytes = testsupport::ReadFileBytes(game.program / content::kChangeLogName);
    return std::string(bytes.begin(), bytes.end());
}

TEST(BatchChangeLog, DescribesOnlyTheLastImportAndOnlyWhileLoggingIsOn) {
    BatchGame game(false);
    frametest::BlockConverter converter;
    game.settings.logOut = true;
    game.WriteModFile("00000002_00001.ogg", game.newOgg);
    game.WriteModFile("00000003_00001.ogg", game.newOgg);
    game.Run(BatchKind::Sounds);
    const std::string& nl = testsupport::kNewLine;
    // One section for the data file, then one line for each changed pack, here packs 2 and 3.
    EXPECT_EQ(LogText(game), "[LINKDATA.IDX]" + nl + "2=1" + nl + "3=1" + nl);

    std::filesystem::remove(game.mods / "00000003_00001.ogg");
    game.Run(BatchKind::Sounds);
    // The log is rewritten for each import, not appended: pack 3 is gone from it.
    EXPECT_EQ(LogText(game), "[LINKDATA.IDX]" + nl + "2=1" + nl);

    game.WriteModFile("00000004.data", fixtures::PatternBytes(10, 1));
    game.Run(BatchKind::DataBlocks);  // deletes the log and writes none
    EXPECT_FALSE(std::filesystem::exists(game.program / content::kChangeLogName));

    // The pack 2 sound is still in the folder, so this run writes a log again.
    game.Run(BatchKind::Sounds);
    ASSERT_TRUE(std::filesystem::exists(game.program / content::kChangeLogName));
    game.settings.logOut = false;
    // With logging off, the run deletes the existing log.
    game.Run(BatchKind::Sounds);
    EXPECT_FALSE(std::filesystem::exists(game.program / content::kChangeLogName));
}

TEST(BatchLooseFile, TheImportedPackReplacesTheLooseFileWhole) {
    // The second argument builds the game around a single loose file instead of an indexed data
    // file.
    BatchGame game(false, true);
    Bytes pixels;
    game.WriteModFile("00000001_00002.bmp", Bmp24(4, 4, 2, &pixels));
    game.WriteModFile("00000002_00001.bmp", Bmp24(4, 4, 3));  // a loose file has one pack

    game.Run(BatchKind::Pictures);

    // Only pack 1 is loaded; the name for pack 2 is skipped without a load.
    EXPECT_EQ(game.view.calls, (std::vector<std::string>{"clear", "load 1", "show 2", "post"}));
    EXPECT_EQ(ShownTexts(game.sink), std::vector<std::string>{ImportResult(1, 0, 1)});
    EXPECT_EQ(game.ItemAfterReopen(1, &engine::CPackTree::frames, 2),
              TextureWith(RawTexture(false, 1), 8, 0x22, pixels));
    EXPECT_EQ(game.ItemAfterReopen(1, &engine::CPackTree::frames, 1), DxtTexture(false));
    std::vector<std::string> names;
    // After the import only the loose file itself is left in its folder, with no temporary pack
    // beside it.
    for (const auto& entry : std::filesystem::directory_iterator(game.looseFile.parent_path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"stage.bin"});
}

TEST(BatchLooseFile, ADataBlockBecomesTheLooseFile) {
    BatchGame game(false, true);
    // The block is a complete texture container and replaces the loose file as is.
    const Bytes block = fixtures::BuildG1t({RawTexture(false, 9)});
    game.WriteModFile("00000001.data", block);
    game.WriteModFile("00000002.data", fixtures::PatternBytes(10, 1));  // a loose file has one pack

    game.Run(BatchKind::DataBlocks);

    EXPECT_EQ(ShownTexts(game.sink), std::vector<std::string>{ImportResult(1, 0, 1)});
    // The bar spans one pack, the loose file's only one.
    EXPECT_EQ(game.progress.bar, (std::vector<std::string>{"range 1", "pos 0", "pos 1"}));
    // The loose file now holds exactly the block's bytes.
    EXPECT_EQ(testsupport::ReadFileBytes(game.looseFile), block);
    EXPECT_FALSE(std::filesystem::exists(game.TempPack(1)));
}

}  // namespace
}  // namespace batchtest
