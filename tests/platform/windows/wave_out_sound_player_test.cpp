// The wave output player under whatever the machine has: with an output device a valid sound
// plays; without one (Wine on a machine without sound) it is refused. Either way a file that
// is no playable WAVE is refused before any device is asked.
#include "platform/wave_out_sound_player.h"

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <vector>

#include "platform/atomic_file.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/wave_fixture.h"

namespace {

using platform::WaveOutSoundPlayer;
using testsupport::ScratchFolder;
using testsupport::WriteFileBytes;
using Bytes = std::vector<std::uint8_t>;

// A tenth of a second of a quiet ramp.
Bytes ShortSound() {
    Bytes samples;
    for (int i = 0; i < 2205; ++i)
        testsupport::PutLittleEndian(samples, static_cast<std::uint32_t>(i * 4), 2);
    return testsupport::PcmWave(samples);
}

TEST(WaveOutSoundPlayer, FilesThatAreNoPlayableWaveAreRefused) {
    ScratchFolder folder;
    const Bytes sound = ShortSound();
    WaveOutSoundPlayer player;
    player.Stop();  // nothing is playing yet
    EXPECT_FALSE(player.PlayOnce(folder / "missing.wav"));
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"garbage", Bytes(300, 0x41)},
        {"data past the end", Bytes(sound.begin(), sound.end() - 1)},
        {"floating point",
         testsupport::RiffWave({{"fmt ", testsupport::FormatBody(3, 1, 22050, 32)}, {"data", Bytes(64)}})},
    };
    for (const auto& c : cases) {
        WriteFileBytes(folder / "bad.wav", c.bytes);
        EXPECT_FALSE(player.PlayOnce(folder / "bad.wav")) << c.name;
    }
    player.Stop();
}

TEST(WaveOutSoundPlayer, AValidSoundPlaysWhereThereIsAnOutputDeviceAndIsRefusedWhereThereIsNone) {
    ScratchFolder folder;
    const auto file = folder / "a.wav";
    WriteFileBytes(file, ShortSound());
    const bool hasOutput = ::waveOutGetNumDevs() > 0;
    WaveOutSoundPlayer player;
    ASSERT_EQ(player.PlayOnce(file), hasOutput) << (hasOutput ? "a device is there" : "no device is there");
    if (hasOutput) {
        // The samples were read, so the file is free to be replaced while they play.
        EXPECT_TRUE(platform::ReplaceFileAtomically(file, ShortSound()));
        EXPECT_TRUE(player.PlayOnce(file)) << "a second sound replaces the first";
        player.Stop();
        player.Stop();
        EXPECT_TRUE(player.PlayOnce(file)) << "the device opens again after a stop";
        const Bytes silence = testsupport::PcmWave({});
        WriteFileBytes(folder / "empty.wav", silence);
        EXPECT_TRUE(player.PlayOnce(folder / "empty.wav")) << "a sound without samples";
    } else {
        EXPECT_FALSE(player.PlayOnce(file)) << "asking again neither crashes nor succeeds";
    }
    player.Stop();
}

}  // namespace
