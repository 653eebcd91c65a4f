// Plays an in-memory RIFF WAVE through ALSA's "default" device (PipeWire or PulseAudio where
// they run) and returns when it has been played; every failure is silent.
#pragma once

#include "panel/sound_player.h"

namespace pelmar {

class AlsaSoundPlayer final : public SoundPlayer {
public:
    void PlayWave(const unsigned char* data, std::size_t size) override;
};

}  // namespace pelmar
