// One reading of the identity for the publisher, in the same words as the window title.
#include "app/station_identity.h"

#include "app/windows1251.h"
#include "device/kind_table.h"

namespace pelmar {

publish::StationIdentity StationIdentityOf(const DeviceState& state) {
    publish::StationIdentity identity;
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
