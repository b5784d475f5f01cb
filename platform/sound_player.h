#pragma once
// Plays one sound file at a time in the background. The preview stops the sound it started
// before it rewrites the file and starts the next one.
#include <filesystem>

namespace platform {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Stops and releases the sound that is playing; nothing happens when none is.
    virtual void Stop() = 0;
    // Starts playing the WAVE file once, from its start, without waiting for it to end;
    // false when the file cannot be played.
    virtual bool PlayOnce(const std::filesystem::path& waveFile) = 0;
};

}  // namespace platform
