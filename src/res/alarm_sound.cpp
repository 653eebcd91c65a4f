// The alarm sound: hands out the bytes that the build's generator wrote.
#include "res/alarm_sound.h"

namespace pelmar {

// Defined in the generated alarm_wave_data.cpp (see gen/gen_alarm_wave.cpp).
extern const unsigned char kAlarmWaveData[];
extern const std::size_t kAlarmWaveSize;

SoundBytes AlarmWave() {
    return {kAlarmWaveData, kAlarmWaveSize};
}

}  // namespace pelmar
