#pragma once
// The sound player over SDL's audio: the device is opened when a sound is played and closed
// when it is stopped, so a machine without sound only fails the sounds it is asked to play.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/sound_player.h"

namespace platform {

// Where the sound goes: an audio driver and a device of it, by SDL's names. Empty names leave
// the choice to SDL (which honours SDL_AUDIODRIVER). Tests pick "dummy", or "disk", whose
// device name is the file that receives the samples.
struct SoundOutput {
    std::string driver;
    std::string device;
};

class SdlSoundPlayer final : public SoundPlayer {
  public:
    explicit SdlSoundPlayer(SoundOutput output = {});
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    void Stop() override;
    bool PlayOnce(const std::filesystem::path& waveFile) override;

  private:
    bool StartAudio();

    SoundOutput m_output;
    bool m_audioStarted = false;
    std::uint32_t m_device = 0;  // 0: no device open
};

}  // namespace platform
