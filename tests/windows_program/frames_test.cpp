// Opening a game folder, showing its frames, and an "LWC" pack decoded through the stand-in
// codec library, which the program binds by its decorated names.
#include <gtest/gtest.h>

#include <array>

#include "game_steps.h"
#include "tests/fixtures/archive_builder.h"
#include "tests/fixtures/codec_containers.h"
#include "tests/fixtures/game_folder_builder.h"
#include "tests/fixtures/pack_builders.h"
#include "tests/fixtures/texture_builder.h"

namespace winprogram {
namespace {

namespace sample = fixtures::sample_game;

// The exact colours that FindSolidBlocks looks for in frames 1 and 2 of the sample game; a pixel
// that differs by one level is not a match.
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};

TEST(ShownFrames, TheSampleGamesTexturesAppearOnTheScreenFrameByFrame) {
    testsupport::ScratchFolder scratch;
    const fixtures::BuiltGameFolder game = fixtures::WriteSampleGameFolder(scratch / "game");
    ProgramUnderWine program({Language::Chinese, game.folder, false});
    // FrameCaption(1, 4, 1, 3) is pack 1 of 4, frame 1 of 3, so the wait ends only once the first
    // pack is loaded and its first frame chosen.
    OpenGameAndSelectArchive(program, FrameCaption(1, 4, 1, 3));
    // Each poll takes a fresh screenshot, because the texture may be drawn after the title
    // changes; exactly one block is needed, so none or two copies keep it waiting.
    WaitUntil([&] { return FindSolidBlocks(program.Screenshot("frame-1"), kRed, 16, 8).size() == 1; },
              "the red 16 x 8 texture of frame 1 on the screen");

    // Ctrl+V steps to the next frame: the caption goes from frame 1/3 to 2/3.
    program.PressInMainWindow({"ctrl+v"});
    program.WaitForTitle(FrameCaption(1, 4, 2, 3));
    // Its alpha of 128 is not blended with the ground.
    WaitUntil([&] { return FindSolidBlocks(program.Screenshot("frame-2"), kGreen, 8, 8).size() == 1; },
              "the green 8 x 8 texture of frame 2 on the screen");
    // Closing here makes a program that will not end fail inside the test; the destructor's own
    // Close then finds the process reaped and returns.
    program.Close();
}

// A game folder whose one pack is an "LWC" entry around a G1T with one 16 x 16 texture of
// raw pixels of one colour.
class LwcPacks : public testing::Test {
  protected:
    // The stored bytes are blue 0xC0, green 0x80, red 0x20, alpha 0xFF, so the screen shows red
    // 0x20, green 0x80, blue 0xC0, as kShown says.
    static constexpr std::array<std::uint8_t, 4> kBgra{0xC0, 0x80, 0x20, 0xFF};
    static constexpr Rgb kShown{0x20, 0x80, 0xC0};

    void SetUp() override {
        fixtures::Bytes pixels;
        // 256 pixels of 4 bytes give 1024 bytes, the size that Log2Size(4, 4) (16 × 16) calls for.
        for (int i = 0; i < 16 * 16; ++i) pixels.insert(pixels.end(), kBgra.begin(), kBgra.end());
        const fixtures::Bytes texture =
            fixtures::BuildTextureNode(fixtures::TextureNodeSpec{}.Format(0x01).Log2Size(4, 4).Data(pixels));
        fixtures::ArchiveSpec archive;
        archive.entries.push_back(
            {fixtures::BuildStubLwcEntry(fixtures::BuildG1t({texture})), {}, {}, {}, 0});
        std::filesystem::create_directories(game);
        built = fixtures::WriteArchive(archive, game);
        testsupport::WriteFileBytes(game / "GRV.exe", fixtures::PatternBytes(64, 1));
    }

    // Declaration order matters: `game` is built from `scratch`, and `built` is filled in SetUp
    // after both exist.
    testsupport::ScratchFolder scratch;
    std::filesystem::path game = scratch / "game";
    fixtures::BuiltArchive built;
};

TEST_F(LwcPacks, APackStoredWithLwcIsDecodedByTheCodecLibraryAndShown) {
    // True copies the codec library into Plugins as ZERVLW_32.dll before the program starts.
    ProgramUnderWine program({Language::Chinese, game, true});
    // One pack with one frame: caption 1/1, 1/1.
    OpenGameAndSelectArchive(program, FrameCaption(1, 1, 1, 1));
    WaitUntil([&] { return FindSolidBlocks(program.Screenshot("lwc-frame"), kShown, 16, 16).size() == 1; },
              "the decoded 16 x 16 texture on the screen");
    program.Close();
}

TEST_F(LwcPacks, WithoutTheCodecLibraryThePackStaysRawAfterOneBox) {
    // Read before the program starts, so that the check after Close can show the program wrote
    // nothing back.
    const fixtures::Bytes storedBefore = testsupport::ReadFileBytes(built.dataPath);
    ProgramUnderWine program({Language::Chinese, game, false});
    // No caption is awaited, because a box comes up instead of a decoded frame.
    OpenGameAndSelectArchive(program);
    const std::string box =
        WaitForOtherWindow(program.MainWindow(), "the box about the missing codec library");
    program.Screenshot("no-codec-library");
    // The box must be active for Return to reach it and not the main window.
    Activate(box);
    PressKeys({"Return"});
    WaitUntilGone(box, "the box about the missing codec library");
    // Frame 0 of 0: the pack stays undecoded and shows no frames.
    program.WaitForTitle(FrameCaption(1, 1, 0, 0));
    program.Close();
    EXPECT_EQ(testsupport::ReadFileBytes(built.dataPath), storedBefore);
}

}  // namespace
}  // namespace winprogram
