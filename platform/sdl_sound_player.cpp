/*
 * Plays one WAVE file at a time through SDL. The file is read whole into memory, parsed into
 * samples and queued to a freshly opened audio device. The audio subsystem starts on first use and
 * is kept until destruction. Each PlayOnce first stops the previous sound, so at most one device
 * is open at once.
 */
#include "platform/sdl_sound_player.h"

#include <SDL.h>

#include <climits>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "platform/file.h"

namespace platform {
namespace {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
    const std::optional<File> file = File::Open(path, FileAccess::Read);
    if (!file) return std::nullopt;
    const std::optional<std::uint64_t> size = file->Size();
    // SDL reads a WAVE image from memory of at most INT_MAX bytes.
    if (!size || *size > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*size));
    // A short read counts as failure rather than playing part of a file.
    if (file->ReadAt(0, bytes) != bytes.size()) return std::nullopt;
    return bytes;
}

// The samples of a WAVE image, in the format its header names; SDL owns the buffer.
class WaveSamples {
  public:
    explicit WaveSamples(const std::vector<std::uint8_t>& image) {
        SDL_RWops* stream = SDL_RWFromConstMem(image.data(), static_cast<int>(image.size()));
        // Passing 1 lets SDL close the stream itself. On failure the buffer is reset so IsOk
        // reports false, as it also does when no stream could be made.
        if (stream != nullptr && SDL_LoadWAV_RW(stream, 1, &m_spec, &m_buffer, &m_length) == nullptr) {
            m_buffer = nullptr;
        }
    }
    ~WaveSamples() { SDL_FreeWAV(m_buffer); }
    WaveSamples(const WaveSamples&) = delete;
    WaveSamples& operator=(const WaveSamples&) = delete;

    bool IsOk() const { return m_buffer != nullptr; }
    const SDL_AudioSpec& Spec() const { return m_spec; }
    const std::uint8_t* Data() const { return m_buffer; }
    std::uint32_t Length() const { return m_length; }

  private:
    SDL_AudioSpec m_spec{};
    std::uint8_t* m_buffer = nullptr;
    std::uint32_t m_length = 0;
};

void Report(const char* what) { std::fprintf(stderr, "Quarnel: %s: %s\n", what, SDL_GetError()); }

}  // namespace

SdlSoundPlayer::SdlSoundPlayer(SoundOutput output) : m_output(std::move(output)) {}

SdlSoundPlayer::~SdlSoundPlayer() {
    // The device is closed before the audio subsystem it belongs to is shut down.
    Stop();
    if (m_audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSoundPlayer::StartAudio() {
    if (m_audioStarted) return true;
    // The hint must be set before the subsystem starts in order to take effect.
    if (!m_output.driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, m_output.driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Report("no audio output");
        return false;
    }
    m_audioStarted = true;
    return true;
}

void SdlSoundPlayer::Stop() {
    if (m_device == 0) return;
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
}

bool SdlSoundPlayer::PlayOnce(const std::filesystem::path& waveFile) {
    Stop();
    const std::optional<std::vector<std::uint8_t>> image = ReadWholeFile(waveFile);
    if (!image) return false;
    const WaveSamples samples(*image);
    if (!samples.IsOk()) {
        Report("not a playable WAVE file");
        return false;
    }
    if (!StartAudio()) return false;
    // No format change is allowed, so SDL converts the samples to whatever the device takes.
    const char* device = m_output.device.empty() ? nullptr : m_output.device.c_str();
    m_device = SDL_OpenAudioDevice(device, 0, &samples.Spec(), nullptr, 0);
    if (m_device == 0) {
        Report("the audio device cannot be opened");
        return false;
    }
    // SDL copies the queued samples, so they may be freed when samples leaves scope.
    if (SDL_QueueAudio(m_device, samples.Data(), samples.Length()) != 0) {
        Report("the sound cannot be queued");
        Stop();
        return false;
    }
    // A device opens paused; unpausing starts playback.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

}  // namespace platform
