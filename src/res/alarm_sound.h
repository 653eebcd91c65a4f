// The alarm: a RIFF WAVE file held in memory (resource 131 of type "WAVE").
#pragma once

#include <cstddef>

namespace pelmar {

struct SoundBytes {
    const unsigned char* data;
    std::size_t size;
};

// Its 2460 bytes.
SoundBytes AlarmWave();

}  // namespace pelmar
