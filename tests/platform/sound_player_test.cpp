/*
 * Checks SdlSoundPlayer through SDL's dummy and disk audio drivers, using WAVE files built in
 * memory as 16-bit mono ramps. Playing again replaces the current sound, Stop may be called at any
 * time and more than once, and refused files or an unknown driver make PlayOnce return false
 * without leaving the player unusable. On the disk driver, the samples written to the output file
 * are compared byte for byte.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/path_text.h"
#include "platform/sdl_sound_player.h"
#include "tests/support/scratch_folder.h"

namespace {

using platform::SdlSoundPlayer;
using platform::SoundOutput;
using testsupport::ReadFileBytes;
using testsupport::ScratchFolder;
using testsupport::WriteFileBytes;
using Bytes = std::vector<std::uint8_t>;

// Writes the low 16 bits, low byte first. For example, 0x1234 becomes 0x34, 0x12.
void PutU16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Writes the low half, then the high half, so 22050 (0x5622) becomes 22 56 00 00.
void PutU32(Bytes& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

void PutTag(Bytes& out, std::string_view tag) {
    for (char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}

// A 16-bit mono PCM WAVE image of 22050 Hz around `samples` (little-endian bytes).
Bytes WaveImage(const Bytes& samples) {
    // The RIFF size is 36 + data: 4 for "WAVE", 8 for the fmt chunk header, 16 for its body and 8
    // for the data chunk header.
    Bytes out;
    PutTag(out, "RIFF");
    PutU32(out, static_cast<std::uint32_t>(36 + samples.size()));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, 22050);
    // Byte rate is 22050 frames times 2 bytes, and block align is 2 bytes for one 16-bit channel.
    PutU32(out, 22050 * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, static_cast<std::uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

// `count` 16-bit samples counting up from `first`, so every position is told apart.
Bytes Ramp(std::uint16_t first, std::size_t count) {
    Bytes samples;
    // Values wrap past 65535 through the cast. The ramps used here stay below it, for example
    // 30000 + 1101 = 31101.
    for (std::size_t i = 0; i < count; ++i) PutU16(samples, static_cast<std::uint16_t>(first + i));
    return samples;
}

// What the disk driver has written to `file` once it holds at least `length` bytes (bounded wait).
Bytes WaitForOutput(const std::filesystem::path& file, std::size_t length) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code error;
        // On failure file_size returns the largest uintmax value, which would pass the size test,
        // so the error must be checked too.
        if (std::filesystem::file_size(file, error) >= length && !error) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // After the deadline it returns whatever is there, and the caller's size assertion reports a
    // short file.
    return ReadFileBytes(file);
}

TEST(SdlSoundPlayer, PlaysWaveFilesOneAfterTheOtherOnTheDummyDriver) {
    ScratchFolder folder;
    // 2205 samples at 22050 Hz last a tenth of a second.
    WriteFileBytes(folder / "a.wav", WaveImage(Ramp(0, 2205)));
    SdlSoundPlayer player(SoundOutput{"dummy", ""});
    // Stop with nothing playing must be harmless.
    player.Stop();  // nothing is playing yet
    EXPECT_TRUE(player.PlayOnce(folder / "a.wav"));
    EXPECT_TRUE(player.PlayOnce(folder / "a.wav")) << "a second sound replaces the first";
    player.Stop();
    player.Stop();
    EXPECT_TRUE(player.PlayOnce(folder / "a.wav")) << "the device opens again after a stop";
}

TEST(SdlSoundPlayer, FilesThatAreNoPlayableWaveAreRefused) {
    ScratchFolder folder;
    const Bytes good = WaveImage(Ramp(0, 64));
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"not RIFF", Bytes(good.size(), 0x41)},
        {"cut in the header", Bytes(good.begin(), good.begin() + 30)},
        {"Ogg instead of WAVE", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0}},
    };
    SdlSoundPlayer player(SoundOutput{"dummy", ""});
    // A missing file is refused before any of the malformed ones.
    EXPECT_FALSE(player.PlayOnce(folder / "missing.wav"));
    for (const auto& c : cases) {
        WriteFileBytes(folder / "bad.wav", c.bytes);
        EXPECT_FALSE(player.PlayOnce(folder / "bad.wav")) << c.name;
    }
    WriteFileBytes(folder / "good.wav", good);
    EXPECT_TRUE(player.PlayOnce(folder / "good.wav")) << "a refused file leaves the player usable";
}

TEST(SdlSoundPlayer, WithoutAudioOutputEverySoundFailsQuietly) {
    ScratchFolder folder;
    WriteFileBytes(folder / "a.wav", WaveImage(Ramp(0, 64)));
    // An unknown driver name stands for having no audio output at all.
    SdlSoundPlayer player(SoundOutput{"no-such-audio-driver", ""});
    EXPECT_FALSE(player.PlayOnce(folder / "a.wav"));
    EXPECT_FALSE(player.PlayOnce(folder / "a.wav")) << "asking again neither crashes nor succeeds";
    player.Stop();
}

TEST(SdlSoundPlayer, TheDeviceReceivesTheSamplesFromTheStartAndANewSoundStartsOver) {
    ScratchFolder folder;
    const Bytes first = Ramp(1000, 2205);
    const Bytes second = Ramp(30000, 1102);
    WriteFileBytes(folder / "first.wav", WaveImage(first));
    WriteFileBytes(folder / "second.wav", WaveImage(second));
    const auto output = folder / "device.raw";
    // The disk driver takes its output file as UTF-8 text.
    SdlSoundPlayer player(SoundOutput{"disk", platform::Utf8FromPath(output)});

    ASSERT_TRUE(player.PlayOnce(folder / "first.wav"));
    Bytes heard = WaitForOutput(output, first.size());
    ASSERT_GE(heard.size(), first.size());
    EXPECT_EQ(Bytes(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(first.size())), first);

    ASSERT_TRUE(player.PlayOnce(folder / "second.wav"));
    // Comparing from the file's start holds only if the second play rewrote the device output from
    // its beginning rather than appending.
    heard = WaitForOutput(output, second.size());
    ASSERT_GE(heard.size(), second.size());
    EXPECT_EQ(Bytes(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(second.size())), second)
        << "the first sound was stopped and the second played from its start";
    player.Stop();
}

}  // namespace
