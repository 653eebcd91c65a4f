// Plays a sound file held in memory and returns when it has ended; any failure is silent.
// The dialog sounds its alarm through it; the platform layer supplies the player.
#pragma once

#include <cstddef>

namespace pelmar {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void PlayWave(const unsigned char* data, std::size_t size) = 0;
};

}  // namespace pelmar
