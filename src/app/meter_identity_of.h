// The meter's identity as the stream's sinks take it, from the device state the scan filled.
#pragma once

#include "device/device_state.h"
#include "device/meter_identity.h"

namespace pelmar {

// The kind's name as the title has it, the serial as an unsigned 32-bit number, the firmware
// decoded from Windows-1251.
MeterIdentity MeterIdentityOf(const DeviceState& state);

}  // namespace pelmar
