// One reading of the identity for every sink, in the same words as the window title.
#include "app/meter_identity_of.h"

#include "app/windows1251.h"
#include "device/kind_table.h"

namespace pelmar {

MeterIdentity MeterIdentityOf(const DeviceState& state) {
    MeterIdentity identity;
    identity.kind = state.m_nKind;
    const KindRow* row = KindRowOf(state.m_nKind);
    identity.kindName = row != nullptr ? row->name : "";
    identity.serial = static_cast<unsigned>(state.m_nSerial);
    identity.madeYear = state.m_nMadeYear;
    identity.madeMonth = state.m_nMadeMonth;
    identity.madeDay = state.m_nMadeDay;
    identity.firmware = DecodeWindows1251(state.m_strFirmware);
    return identity;
}

}  // namespace pelmar
