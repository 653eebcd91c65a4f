// The meter's identity as a station publishes it, from the device state the scan filled.
#pragma once

#include "device/device_state.h"
#include "publish/station_identity.h"

namespace pelmar {

// The kind's name as the title has it, the serial as an unsigned 32-bit number, the firmware
// decoded from Windows-1251.
publish::StationIdentity StationIdentityOf(const DeviceState& state);

}  // namespace pelmar
