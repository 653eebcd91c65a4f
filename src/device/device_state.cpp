// Seeding of the wanted and shown values, and the per-mode threshold lookup.
#include "device/device_state.h"

#include <cstdint>

namespace pelmar {

namespace {

// Shown = device + 1 with 32-bit wrap-around: INT_MAX seeds INT_MIN, never overflows.
int OneOff(int value) {
    return static_cast<int>(static_cast<std::uint32_t>(value) + 1u);
}

}  // namespace

void DeviceState::SeedDeviceState() {
    m_nSoundWanted = m_nSound;
    m_nSoundShown = OneOff(m_nSound);
    m_nBacklightWanted = m_nBacklight;
    m_nBacklightShown = OneOff(m_nBacklight);
    m_nLogIntervalWanted = m_nLogInterval;
    m_nLogIntervalShown = OneOff(m_nLogInterval);
    m_nModeWanted = m_nMode;
    m_nModeShown = OneOff(m_nMode);

    m_dAlphaThrWanted = m_dAlphaThr;
    m_dBetaThrWanted = m_dBetaThr;
    m_dGammaThrWanted = m_dGammaThr;
    m_dDoseThrWanted = m_dDoseThr;
    m_dSearchThrWanted = m_dSearchThr;

    m_nTick = 0;
    m_bEditingClock = 0;
    m_bEditingThreshold = 0;
}

double* DeviceThreshold(DeviceState& state, int mode) {
    switch (mode) {
        case MODE_SEARCH:
            return &state.m_dSearchThr;
        case MODE_GAMMA:
            return &state.m_dGammaThr;
        case MODE_DOSE:
            return &state.m_dDoseThr;
        case MODE_ALPHA:
            return &state.m_dAlphaThr;
        case MODE_BETA:
            return &state.m_dBetaThr;
        default:
            return nullptr;
    }
}

const double* DeviceThreshold(const DeviceState& state, int mode) {
    return DeviceThreshold(const_cast<DeviceState&>(state), mode);
}

double* WantedThreshold(DeviceState& state, int mode) {
    switch (mode) {
        case MODE_SEARCH:
            return &state.m_dSearchThrWanted;
        case MODE_GAMMA:
            return &state.m_dGammaThrWanted;
        case MODE_DOSE:
            return &state.m_dDoseThrWanted;
        case MODE_ALPHA:
            return &state.m_dAlphaThrWanted;
        case MODE_BETA:
            return &state.m_dBetaThrWanted;
        default:
            return nullptr;
    }
}

}  // namespace pelmar
