// The window title that shows the meter's identity, built once at connect.
#pragma once

#include <string>

#include "device/device_state.h"

namespace pelmar {

// Kind name (nothing for a kind outside 0..7), " Номер ", serial, " Изготовлен ", " DD/MM/YY Версия
// ПО ", firmware: each piece whole, the numbers as unsigned 32-bit, the firmware decoded from
// Windows-1251.
std::string BuildWindowTitle(const DeviceState& state);

}  // namespace pelmar
