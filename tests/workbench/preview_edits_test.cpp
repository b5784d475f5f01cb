// The edit commands from the preview: an imported picture is shown and enables save and revert,
// save puts it into the archive and comes back to the same frame, revert drops it.
#include "engine/temp_packs.h"
#include "tests/fixtures/picture_builder.h"
#include "tests/workbench/preview_fixture.h"

namespace {

using testsupport::PreviewTest;
namespace sample = fixtures::sample_game;

class EditsTest : public PreviewTest {
protected:
    // A top-down 24-bit picture of the raw texture's size, every pixel (B, G, R) = (1, 2, 3).
    std::filesystem::path WritePicture() {
        fixtures::BmpSpec spec;
        spec.width = static_cast<std::int32_t>(sample::kRawPixels.width);
        spec.height = -static_cast<std::int32_t>(sample::kRawPixels.height);
        for (std::uint32_t i = 0; i < sample::kRawPixels.width * sample::kRawPixels.height; ++i)
            spec.rows.insert(spec.rows.end(), {1, 2, 3});
        const std::filesystem::path path = program.Path() / "picture.bmp";
        testsupport::WriteFileBytes(path, fixtures::BuildBmp(spec));
        return path;
    }

    // Opens the archive and imports the picture over frame 3, the raw texture.
    void ImportOverRawTexture() {
        OpenArchive();
        numbers.answers = {"3"};
        view.GoToFrame();
        files.answers = {WritePicture()};
        view.Import();
    }

    static std::vector<std::uint8_t> ImportedPixels() {
        std::vector<std::uint8_t> pixels;
        for (std::uint32_t i = 0; i < sample::kRawPixels.width * sample::kRawPixels.height; ++i)
            pixels.insert(pixels.end(), {1, 2, 3, 0xFF});
        return pixels;
    }
};

TEST_F(EditsTest, ImportShowsTheNewPixelsAndEnablesSaveAndRevert) {
    ImportOverRawTexture();
    ASSERT_TRUE(display.picture);
    EXPECT_EQ(display.picture->bgra, ImportedPixels());
    EXPECT_TRUE(workbench::g_bCanSave && workbench::g_bCanRevert);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(EditsTest, CancelledImportChangesNothing) {
    OpenArchive();
    view.Import();
    EXPECT_FALSE(workbench::g_bCanSave);
    EXPECT_FALSE(view.Archive().curPack.root.modified);
    EXPECT_EQ(display.status, "图片大小:  16 X 8") << "the frame is shown again";
}

TEST_F(EditsTest, SaveRebuildsTheArchiveAndReturnsToTheFrame) {
    ImportOverRawTexture();
    view.Save();
    EXPECT_EQ(display.caption, "Quarnel:    数据包 1/4  帧 3/3");
    ASSERT_TRUE(display.picture);
    EXPECT_EQ(display.picture->bgra, ImportedPixels());
    EXPECT_FALSE(workbench::g_bCanSave || workbench::g_bCanRevert || workbench::g_bBusy);
    EXPECT_FALSE(std::filesystem::exists(engine::TempPackPath(TempPackFolder(), 0)));

    OpenArchive();  // read from the rebuilt archive
    numbers.answers = {"3"};
    view.GoToFrame();
    EXPECT_EQ(display.picture->bgra, ImportedPixels());
}

TEST_F(EditsTest, RevertDropsTheEditAndShowsTheSameFrame) {
    ImportOverRawTexture();
    view.NextPack();  // the edit goes to its temporary pack
    view.PrevPack();
    numbers.answers = {"3"};
    view.GoToFrame();
    view.Revert();
    EXPECT_EQ(display.caption, "Quarnel:    数据包 1/4  帧 3/3");
    ASSERT_TRUE(display.picture);
    std::vector<std::uint8_t> original = fixtures::SampleRawPixels();
    for (std::size_t alpha = 3; alpha < original.size(); alpha += 4) original[alpha] = 0xFF;
    EXPECT_EQ(display.picture->bgra, original);
    EXPECT_FALSE(workbench::g_bCanSave || workbench::g_bCanRevert);
    EXPECT_FALSE(std::filesystem::exists(engine::TempPackPath(TempPackFolder(), 0)));
}

}  // namespace
