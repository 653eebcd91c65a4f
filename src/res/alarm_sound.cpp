// Placeholder until the generated sound lands.
#include "res/alarm_sound.h"
namespace pelmar {
SoundBytes AlarmWave() { return {nullptr, 0}; }
}  // namespace pelmar
