#pragma once
// The sound player over the Windows wave output (winmm): the file is read and checked in full,
// then its samples are handed to a device opened for their format. The device says at once
// whether it takes the format, so a machine without sound fails the sounds it is asked to play.
// The samples stay with the player until the next Stop or PlayOnce: the file may be rewritten
// while it plays.
#include <filesystem>
#include <memory>

#include "platform/sound_player.h"

namespace platform {

class WaveOutSoundPlayer final : public SoundPlayer {
  public:
    WaveOutSoundPlayer();
    ~WaveOutSoundPlayer() override;
    WaveOutSoundPlayer(const WaveOutSoundPlayer&) = delete;
    WaveOutSoundPlayer& operator=(const WaveOutSoundPlayer&) = delete;

    void Stop() override;
    bool PlayOnce(const std::filesystem::path& waveFile) override;

  private:
    class Playback;
    static void Discard(std::unique_ptr<Playback> playback);

    std::unique_ptr<Playback> m_playback;  // null: nothing open
};

}  // namespace platform
