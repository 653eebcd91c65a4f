// Seeding of the wanted and shown values, and the per-mode threshold lookup.
#include "device/device_state.h"

#include <cstdint>

#include "device/mode_table.h"

namespace pelmar {

namespace {

// Shown = device + 1 with 32-bit wrap-around: INT_MAX seeds INT_MIN, never overflows.
int OneOff(int value) {
    // Added as unsigned because signed overflow is undefined; the result differs from the input
    // for every value.
    return static_cast<int>(static_cast<std::uint32_t>(value) + 1u);
}

}  // namespace

void DeviceState::SeedDeviceState() {
    // Wanted starts equal to the device value, so the meter's record must already be stored here,
    // or the initial zeros become the wanted settings.
    m_nSoundWanted = m_nSound;
    m_nSoundShown = OneOff(m_nSound);
    m_nBacklightWanted = m_nBacklight;
    m_nBacklightShown = OneOff(m_nBacklight);
    m_nLogIntervalWanted = m_nLogInterval;
    m_nLogIntervalShown = OneOff(m_nLogInterval);
    m_nModeWanted = m_nMode;
    m_nModeShown = OneOff(m_nMode);

    // Thresholds have no shown value, so only the wanted one is seeded.
    m_dAlphaThrWanted = m_dAlphaThr;
    m_dBetaThrWanted = m_dBetaThr;
    m_dGammaThrWanted = m_dGammaThr;
    m_dDoseThrWanted = m_dDoseThr;
    m_dSearchThrWanted = m_dSearchThr;
}

double* DeviceThreshold(DeviceState& state, int mode) {
    const ModeRow* row = ModeRowOf(mode);
    // The row holds a member pointer, applied here to this state: the result points into it and is
    // valid only while it lives.
    return row != nullptr ? &(state.*row->threshold) : nullptr;
}

const double* DeviceThreshold(const DeviceState& state, int mode) {
    const ModeRow* row = ModeRowOf(mode);
    return row != nullptr ? &(state.*row->threshold) : nullptr;
}

double* WantedThreshold(DeviceState& state, int mode) {
    const ModeRow* row = ModeRowOf(mode);
    return row != nullptr ? &(state.*row->thresholdWanted) : nullptr;
}

}  // namespace pelmar
