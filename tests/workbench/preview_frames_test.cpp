// Showing frames: textures as opaque pictures of their decoded pixels, sounds as the sound
// picture while they play once, and frames that cannot be shown.
#include <functional>

#include "engine/alloc_or_warn.h"
#include "tests/fixtures/pack_builders.h"
#include "tests/fixtures/texture_builder.h"
#include "tests/workbench/preview_fixture.h"

namespace {

using testsupport::PreviewTest;
using testsupport::RecordingDisplay;
namespace sample = fixtures::sample_game;

using FramesTest = PreviewTest;

// Repeats the texture's uniform BGRA for each pixel and forces the fourth byte, alpha, to 0xFF.
std::vector<std::uint8_t> Uniform(const fixtures::SampleTexture& texture) {
    std::vector<std::uint8_t> pixels;
    for (std::uint32_t i = 0; i < texture.width * texture.height; ++i) {
        pixels.insert(pixels.end(), texture.uniformBgra.begin(), texture.uniformBgra.end());
        pixels.back() = 0xFF;  // drawn opaque
    }
    return pixels;
}

// Sets every fourth byte from index 3 to 0xFF. For a 2 by 1 picture those are bytes 3 and 7.
std::vector<std::uint8_t> OpaqueRawPixels() {
    std::vector<std::uint8_t> pixels = fixtures::SampleRawPixels();
    for (std::size_t alpha = 3; alpha < pixels.size(); alpha += 4) pixels[alpha] = 0xFF;
    return pixels;
}

// Pack 1's three frames are checked in order: 4-bpp blocks, 8-bpp blocks, then raw pixels.
// NextFrame steps to the next frame after each check, and showing textures never calls the player.
TEST_F(FramesTest, TexturesReachTheDisplayAsOpaquePixels) {
    struct Case {
        const char* name;
        fixtures::SampleTexture texture;
        std::vector<std::uint8_t> pixels;
    };
    const Case cases[] = {
        {"4-bpp blocks", sample::kOpaqueBlocks, Uniform(sample::kOpaqueBlocks)},
        {"8-bpp blocks with alpha", sample::kAlphaBlocks, Uniform(sample::kAlphaBlocks)},
        {"raw 32-bit", sample::kRawPixels, OpaqueRawPixels()},
    };
    OpenArchive();
    for (const Case& c : cases) {
        ASSERT_EQ(display.shows, RecordingDisplay::Shows::Picture) << c.name;
        ASSERT_TRUE(display.picture) << c.name;
        EXPECT_EQ(display.picture->width, c.texture.width) << c.name;
        EXPECT_EQ(display.picture->height, c.texture.height) << c.name;
        EXPECT_EQ(display.picture->bgra, c.pixels) << c.name;
        EXPECT_EQ(display.scrollWidth, c.texture.width) << c.name;
        char status[64];
        std::snprintf(status, sizeof status, "图片大小:  %u X %u", c.texture.width, c.texture.height);
        EXPECT_EQ(display.status, status) << c.name;
        view.NextFrame();
    }
    EXPECT_TRUE(player.calls.empty());
    EXPECT_TRUE(messages.shown.empty());
}

// The second pack is a sound, shown as a 480 by 270 picture. The player is stopped, then plays
// temp.wav from Plugins, and temp.ogg holds the pack's ogg bytes. The wave must be longer than 44
// bytes and begin with "RIFF".
TEST_F(FramesTest, SoundShowsItsPictureAndPlaysOnceThroughThePlayer) {
    OpenArchive();
    view.NextPack();
    EXPECT_EQ(display.status, "这是一个声音文件！");
    ASSERT_TRUE(display.picture);
    EXPECT_EQ(display.picture->width, 480u);
    EXPECT_EQ(display.picture->height, 270u);
    EXPECT_EQ(display.scrollHeight, 270u);
    EXPECT_EQ(player.calls, (std::vector<std::string>{"stop", "play temp.wav"}));
    EXPECT_EQ(player.played.at(0), program.Path() / "Plugins" / "temp.wav");
    EXPECT_EQ(testsupport::ReadFileBytes(program.Path() / "Plugins" / "temp.ogg"), game.soundOgg);
    const std::vector<std::uint8_t> wave = testsupport::ReadFileBytes(player.played.at(0));
    ASSERT_GT(wave.size(), 44u);
    EXPECT_EQ(std::string(wave.begin(), wave.begin() + 4), "RIFF");
}

// The third pack opens on a texture, which leaves the first sound playing. Stepping to its sound
// stops and plays again.
TEST_F(FramesTest, NextSoundStopsThePreviousOneButTexturesDoNot) {
    OpenArchive();
    view.NextPack();  // a sound
    view.NextPack();  // a texture, then a sound
    EXPECT_EQ(player.calls.size(), 2u) << "showing a texture leaves the sound playing";
    view.NextFrame();
    EXPECT_EQ(player.calls, (std::vector<std::string>{"stop", "play temp.wav", "stop", "play temp.wav"}));
}

// A pack with a texture whose header names more pixels than it holds and a damaged sound.
TEST_F(FramesTest, FramesThatCannotBeShownLeaveABlankView) {
    // Format 0x01 at 16 by 16 pixels is given only 16 bytes of data.
    fixtures::Bytes shortTexture = fixtures::BuildTextureNode(
        fixtures::TextureNodeSpec{}.Format(0x01).Log2Size(4, 4).Data(fixtures::Bytes(16, 0x55)));
    fixtures::Bytes damagedSound = fixtures::SampleSoundStream(fixtures::Bytes(64, 1));
    // Writes 100000 into the stream at offset 4, the damage that keeps this sound from playing.
    fixtures::SetU32(damagedSound, 4, 100000);
    fixtures::ArchiveSpec spec;
    spec.entries.push_back({fixtures::BuildG1t({shortTexture}), {}, {}, {}, 0});
    spec.entries.push_back({fixtures::BuildG1l(damagedSound), {}, {}, {}, 0});
    const fixtures::BuiltArchive archive = fixtures::WriteArchive(spec, program.Path() / "damaged");

    // One box appears, and the view is left blank with the failure status.
    Open(archive.indexPath);
    EXPECT_EQ(display.caption, "Quarnel:    数据包 1/2  帧 1/1");
    EXPECT_EQ(display.status, "图像显示失败！");
    EXPECT_EQ(display.shows, RecordingDisplay::Shows::Blank);
    EXPECT_EQ(messages.shown.size(), 1u);

    // The damaged sound still stops the player but starts nothing, and it adds a second box.
    view.NextPack();
    EXPECT_EQ(player.calls, std::vector<std::string>{"stop"}) << "nothing to play";
    EXPECT_EQ(messages.shown.size(), 2u);
}

// A pack of a 64 x 64 texture (2 KiB of blocks, 16 KiB of pixels), then a pack of a sound; no
// picture is shown before, so each needs new memory.
TEST_F(FramesTest, APictureWhoseMemoryCannotBeHadIsToldAndLeavesABlankView) {
    // A format 0x06 texture of 64 by 64 pixels with 2048 bytes of block data.
    const fixtures::Bytes texture = fixtures::BuildTextureNode(
        fixtures::TextureNodeSpec{}.Format(0x06).Log2Size(6, 6).Data(fixtures::Bytes(2048, 0x5A)));
    fixtures::ArchiveSpec spec;
    spec.entries.push_back({fixtures::BuildG1t({texture}), {}, {}, {}, 0});
    spec.entries.push_back({fixtures::BuildG1l(fixtures::SampleSoundStream(game.soundOgg)), {}, {}, {}, 0});
    const fixtures::BuiltArchive archive = fixtures::WriteArchive(spec, program.Path() / "large");
    struct Case {
        const char* name;
        std::function<void()> step;
        std::uint64_t asked;  // the picture's bytes
    };
    const Case cases[] = {
        {"a texture", [&] { Open(archive.indexPath); }, 64 * 64 * 4},
        {"the sound picture", [&] { view.NextPack(); }, 480 * 270 * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        // The limit is one byte below the picture's size, 16384 for the texture and 518400 for the
        // sound picture, so only that allocation fails. The limit is lifted right after the step.
        engine::SetAllocationLimitForTests(c.asked - 1);
        c.step();
        engine::SetAllocationLimitForTests(std::nullopt);
        EXPECT_EQ(display.status, "图像显示失败！");
        EXPECT_EQ(display.shows, RecordingDisplay::Shows::Blank);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, engine::AllocFailureText(c.asked));
        EXPECT_EQ(messages.shown[0].form, platform::MessageForm::Plain);
    }
}

// PrevFrame on frame 1 stays on frame 1, and the third NextFrame stops at the last frame, 3 of 3.
TEST_F(FramesTest, NavigatingFramesStaysWithinThePack) {
    OpenArchive();
    view.PrevFrame();
    EXPECT_EQ(view.Archive().nCurFrame, 1u);
    view.NextFrame();
    view.NextFrame();
    view.NextFrame();
    EXPECT_EQ(view.Archive().nCurFrame, 3u);
    EXPECT_EQ(display.caption, "Quarnel:    数据包 1/4  帧 3/3");
}

}  // namespace
