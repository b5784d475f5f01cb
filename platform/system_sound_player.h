#pragma once
// This platform's sound player: the Windows wave output there, SDL's audio elsewhere.
#ifdef _WIN32
#include "platform/wave_out_sound_player.h"
#else
#include "platform/sdl_sound_player.h"
#endif

namespace platform {

#ifdef _WIN32
using SystemSoundPlayer = WaveOutSoundPlayer;
#else
using SystemSoundPlayer = SdlSoundPlayer;
#endif

}  // namespace platform
