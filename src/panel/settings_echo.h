// The settings echo, the last step of a refresh: the meter's own settings shown in the lists
// and check boxes the operator changes them with, rewritten only when the meter's value
// differs from the one last shown.
#pragma once

#include "device/device_state.h"
#include "panel/panel_window.h"

namespace pelmar {

// Updates the shown members, and lowers a log interval above 4 to 4 in the device value.
void EchoSettings(DeviceState& s, PanelWindow& window);

}  // namespace pelmar
