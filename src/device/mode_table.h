// What each measurement mode means, one row per mode in the meter's numbering: where its
// threshold comes from and goes to, how far it may go, what it reads and how that shows.
#pragma once

#include <cstddef>
#include <string>

#include "device/device_state.h"
#include "device/modes.h"

namespace pelmar {

// How the background shows beside a reading.
enum class BackgroundForm {
    Hidden,     // dose mode: the background controls are hidden
    PerMinute,  // m_dBackground x 60, times the row's coefficient where it names one
    Corrected,  // m_dGammaCoef x m_dBackground, corrected as the device kind says
};

struct ModeRow {
    int mode;                              // m_nMode, status key "S"
    char thresholdKey;                     // status key of the meter's threshold
    char thresholdCommand;                 // letter of the "%f" threshold command
    double thresholdUpperBound;            // a threshold goes out within 0 and this
    double DeviceState::*threshold;        // the meter's threshold
    double DeviceState::*thresholdWanted;  // the operator's threshold
    double DeviceState::*reading;          // the reading, in the meter's unit
    double perMinute;                      // 60 where the meter counts per second
    // The unit of each unit step; a mode with one unit is never scaled. The first is the
    // base unit, in which the threshold and the background show.
    const char* units[3];
    int decimals;  // of the threshold and the background in the base unit
    BackgroundForm background;
    double DeviceState::*backgroundCoef;  // PerMinute's coefficient; none for counts

    // How many unit steps the reading has: 1 for a mode that is never scaled.
    constexpr std::size_t UnitCount() const {
        std::size_t count = 0;
        while (count < 3 && units[count] != nullptr) ++count;
        return count;
    }
};

inline constexpr const char* kFluxUnit = "1/мин*см2";
inline constexpr const char* kCountUnit = "1/мин";

// Indexed by the mode number.
inline constexpr ModeRow kModeRows[] = {
    {MODE_SEARCH, 'p', 'T', 29999.9, &DeviceState::m_dSearchThr, &DeviceState::m_dSearchThrWanted,
     &DeviceState::m_dCountRate, 60, {kCountUnit}, 0, BackgroundForm::PerMinute, nullptr},
    {MODE_GAMMA, 'C', 'C', 399999.9, &DeviceState::m_dGammaThr, &DeviceState::m_dGammaThrWanted,
     &DeviceState::m_dDoseRate, 1, {"мкЗв/ч", "мЗв/ч", "Зв/ч"}, 2, BackgroundForm::Corrected,
     nullptr},
    {MODE_DOSE, 'D', 'D', 999999.9, &DeviceState::m_dDoseThr, &DeviceState::m_dDoseThrWanted,
     &DeviceState::m_dDose, 1, {"мкЗв", "мЗв", "Зв"}, 0, BackgroundForm::Hidden, nullptr},
    {MODE_ALPHA, 'A', 'A', 29999.9, &DeviceState::m_dAlphaThr, &DeviceState::m_dAlphaThrWanted,
     &DeviceState::m_dAlphaFlux, 1, {kFluxUnit}, 0, BackgroundForm::PerMinute,
     &DeviceState::m_dAlphaCoef},
    {MODE_BETA, 'B', 'B', 29999.9, &DeviceState::m_dBetaThr, &DeviceState::m_dBetaThrWanted,
     &DeviceState::m_dBetaFlux, 1, {kFluxUnit}, 0, BackgroundForm::PerMinute,
     &DeviceState::m_dBetaCoef},
};

constexpr bool RowsFollowTheModeNumbers() {
    int mode = 0;
    for (const ModeRow& row : kModeRows) {
        if (row.mode != mode++ || !IsKnownMode(row.mode)) return false;
    }
    return mode == MODE_BETA + 1;
}
static_assert(RowsFollowTheModeNumbers(), "one row per mode, in the order of the mode numbers");

// The row of a mode; nullptr for a mode outside 0..4, which has no reading and no threshold.
constexpr const ModeRow* ModeRowOf(int mode) {
    return IsKnownMode(mode) ? &kModeRows[static_cast<std::size_t>(mode)] : nullptr;
}

// A value in the mode's base unit as the panel shows it: "%0.*f" with the row's decimals.
std::string BaseUnitText(const ModeRow& row, double value);

}  // namespace pelmar
