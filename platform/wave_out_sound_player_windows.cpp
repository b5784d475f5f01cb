#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/wave_image.h"
#include "platform/wave_out_sound_player.h"

namespace platform {
namespace {

void Report(const char* what, MMRESULT result) {
    std::fprintf(stderr, "Quarnel: %s (wave output error %u)\n", what, static_cast<unsigned>(result));
}

std::optional<std::vector<std::uint8_t>> ReadImage(const std::filesystem::path& path) {
    try {
        return ReadWholeFile(path);
    } catch (const std::exception&) {  // a file too large to hold
        return std::nullopt;
    }
}

}  // namespace

// One open device and the samples it reads from; the header and the samples stay at their
// addresses until the device has let go of them.
class WaveOutSoundPlayer::Playback {
  public:
    explicit Playback(std::vector<std::uint8_t> image) : m_image(std::move(image)) {}
    ~Playback() { Close(); }
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    const std::vector<std::uint8_t>& Image() const { return m_image; }

    bool Open(const PcmFormat& format) {
        WAVEFORMATEX device{};
        device.wFormatTag = WAVE_FORMAT_PCM;
        device.nChannels = format.channels;
        device.nSamplesPerSec = format.samplesPerSecond;
        device.nAvgBytesPerSec = format.AverageBytesPerSecond();
        device.nBlockAlign = format.BlockAlign();
        device.wBitsPerSample = format.bitsPerSample;
        const MMRESULT result = ::waveOutOpen(&m_device, WAVE_MAPPER, &device, 0, 0, CALLBACK_NULL);
        if (result != MMSYSERR_NOERROR) {
            m_device = nullptr;
            Report("no wave output device takes the sound's format", result);
            return false;
        }
        return true;
    }

    bool Start(std::span<const std::uint8_t> samples) {
        // An empty sound has nothing to queue; the open device has already accepted it.
        if (samples.empty()) return true;
        // The device only reads the buffer, which the header's type does not say.
        m_header.lpData = reinterpret_cast<LPSTR>(const_cast<std::uint8_t*>(samples.data()));
        m_header.dwBufferLength = static_cast<DWORD>(samples.size());
        MMRESULT result = ::waveOutPrepareHeader(m_device, &m_header, sizeof m_header);
        if (result != MMSYSERR_NOERROR) {
            Report("the sound cannot be prepared", result);
            return false;
        }
        m_prepared = true;
        result = ::waveOutWrite(m_device, &m_header, sizeof m_header);
        if (result != MMSYSERR_NOERROR) {
            Report("the sound cannot be queued", result);
            return false;
        }
        return true;
    }

    // Stops the sound and lets go of the device; false when the device would not be closed,
    // and so may still read the samples.
    bool Close() {
        if (m_device == nullptr) return true;
        // The reset hands every buffer back; only then may the header and the samples go.
        ::waveOutReset(m_device);
        if (m_prepared) {
            for (int attempt = 0;
                 ::waveOutUnprepareHeader(m_device, &m_header, sizeof m_header) == WAVERR_STILLPLAYING &&
                 attempt < kUnprepareAttempts;
                 ++attempt) {
                ::Sleep(1);
            }
        }
        if (::waveOutClose(m_device) != MMSYSERR_NOERROR) return false;
        m_device = nullptr;
        return true;
    }

  private:
    static constexpr int kUnprepareAttempts = 2000;

    std::vector<std::uint8_t> m_image;
    HWAVEOUT m_device = nullptr;
    WAVEHDR m_header{};
    bool m_prepared = false;
};

void WaveOutSoundPlayer::Discard(std::unique_ptr<Playback> playback) {
    // A device that was not closed may still read the samples: they are left to it rather than
    // freed under it.
    if (playback && !playback->Close()) static_cast<void>(playback.release());
}

WaveOutSoundPlayer::WaveOutSoundPlayer() = default;

WaveOutSoundPlayer::~WaveOutSoundPlayer() { Stop(); }

void WaveOutSoundPlayer::Stop() { Discard(std::move(m_playback)); }

bool WaveOutSoundPlayer::PlayOnce(const std::filesystem::path& waveFile) {
    Stop();
    std::optional<std::vector<std::uint8_t>> image = ReadImage(waveFile);
    if (!image) return false;
    auto playback = std::make_unique<Playback>(std::move(*image));
    const std::optional<PcmWave> wave = ReadPcmWave(playback->Image());
    if (!wave) {
        std::fprintf(stderr, "Quarnel: not a playable WAVE file\n");
        return false;
    }
    if (!playback->Open(wave->format)) return false;
    if (!playback->Start(wave->samples)) {
        Discard(std::move(playback));
        return false;
    }
    m_playback = std::move(playback);
    return true;
}

}  // namespace platform
