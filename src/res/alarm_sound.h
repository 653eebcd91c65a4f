// The alarm: a RIFF WAVE file held in memory (resource 131 of type "WAVE").
#pragma once

#include <cstddef>

namespace pelmar {

struct SoundBytes {
    const unsigned char* data;
    std::size_t size;
};

// Its number and resource type among the program's resources: a type given by name.
constexpr int IDR_ALARM_WAVE = 131;
constexpr const char* kAlarmWaveType = "WAVE";

// Its 2460 bytes.
SoundBytes AlarmWave();

}  // namespace pelmar
