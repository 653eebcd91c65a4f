// The sample of one good poll: the current mode's reading, threshold and background in its
// base unit, as the readout shows them, and the alarm bit.
#pragma once

#include <chrono>

#include "device/device_state.h"
#include "history/sample.h"

namespace pelmar {

// A mode outside 0..4 has no reading: its value, threshold and background are 0. Dose mode
// shows no background: 0 there too.
history::Sample SampleOf(const DeviceState& s, std::chrono::system_clock::time_point time);

}  // namespace pelmar
