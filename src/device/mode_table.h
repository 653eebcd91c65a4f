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

// The units of a reading, one for each unit step of 1000; the first is the base unit, in
// which the threshold and the background show. A mode with one unit is never scaled.
struct UnitSteps {
    const char* const* names = nullptr;
    std::size_t count = 0;

    template <std::size_t N>
    constexpr UnitSteps(const char* const (&list)[N]) : names(list), count(N) {}
    constexpr const char* Base() const { return names[0]; }
    constexpr const char* operator[](std::size_t step) const { return names[step]; }
};

inline constexpr const char* kCountUnits[] = {"1/мин"};
inline constexpr const char* kFluxUnits[] = {"1/мин*см2"};
inline constexpr const char* kGammaUnits[] = {"мкЗв/ч", "мЗв/ч", "Зв/ч"};
inline constexpr const char* kDoseUnits[] = {"мкЗв", "мЗв", "Зв"};

struct ModeRow {
    int mode;                              // m_nMode, status key "S"
    char thresholdKey;                     // status key of the meter's threshold
    char thresholdCommand;                 // letter of the "%f" threshold command
    double thresholdUpperBound;            // a threshold goes out within 0 and this
    double DeviceState::*threshold;        // the meter's threshold
    double DeviceState::*thresholdWanted;  // the operator's threshold
    double DeviceState::*reading;          // the reading, in the meter's unit
    double perMinute;                      // 60 where the meter counts per second
    UnitSteps units;
    int decimals;  // of the threshold and the background in the base unit
    BackgroundForm background;
    double DeviceState::*backgroundCoef;  // PerMinute's coefficient; none for counts
};

// Indexed by the mode number. Columns: mode, threshold key and command, upper bound,
// threshold, wanted threshold, reading, per minute, units, decimals, background, coefficient.
inline constexpr ModeRow kModeRows[] = {
    {MODE_SEARCH, 'p', 'T', 29999.9, &DeviceState::m_dSearchThr, &DeviceState::m_dSearchThrWanted,
     &DeviceState::m_dCountRate, 60, kCountUnits, 0, BackgroundForm::PerMinute, nullptr},
    {MODE_GAMMA, 'C', 'C', 399999.9, &DeviceState::m_dGammaThr, &DeviceState::m_dGammaThrWanted,
     &DeviceState::m_dDoseRate, 1, kGammaUnits, 2, BackgroundForm::Corrected, nullptr},
    {MODE_DOSE, 'D', 'D', 999999.9, &DeviceState::m_dDoseThr, &DeviceState::m_dDoseThrWanted,
     &DeviceState::m_dDose, 1, kDoseUnits, 0, BackgroundForm::Hidden, nullptr},
    {MODE_ALPHA, 'A', 'A', 29999.9, &DeviceState::m_dAlphaThr, &DeviceState::m_dAlphaThrWanted,
     &DeviceState::m_dAlphaFlux, 1, kFluxUnits, 0, BackgroundForm::PerMinute,
     &DeviceState::m_dAlphaCoef},
    {MODE_BETA, 'B', 'B', 29999.9, &DeviceState::m_dBetaThr, &DeviceState::m_dBetaThrWanted,
     &DeviceState::m_dBetaFlux, 1, kFluxUnits, 0, BackgroundForm::PerMinute,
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
