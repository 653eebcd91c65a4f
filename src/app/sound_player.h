// Plays a sound file held in memory and returns when it has ended; any failure is silent.
#pragma once

#include <cstddef>

namespace pelmar {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void PlayWave(const unsigned char* data, std::size_t size) = 0;
};

}  // namespace pelmar
