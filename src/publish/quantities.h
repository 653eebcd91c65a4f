// What each mode of the meter measures, as a subscriber and Home Assistant see it: one
// quantity per mode, each with a unit of its own that never changes.
#pragma once

#include <cstddef>

#include "device/modes.h"

namespace pelmar::publish {

struct Quantity {
    int mode;                // the meter's mode number
    const char* key;         // the entity's unique_id suffix, and the state's "quantity"
    const char* name;        // the entity's name, in English like the rest of the configs
    const char* unit;        // the state's "unit", in ASCII so a program can read it
    const char* entityUnit;  // Home Assistant's unit_of_measurement, as its users write it
    const char* stateClass;
    int precision;  // suggested_display_precision, as the panel shows the base unit
};

// Indexed by the mode number. Dose only grows until the operator resets it, which
// "total_increasing" takes as the start of a new cycle.
inline constexpr Quantity kQuantities[] = {
    {MODE_SEARCH, "count_rate", "Count rate", "CPM", "CPM", "measurement", 0},
    {MODE_GAMMA, "gamma_dose_rate", "Gamma dose rate", "uSv/h", "µSv/h", "measurement", 2},
    {MODE_DOSE, "dose", "Dose", "uSv", "µSv", "total_increasing", 0},
    {MODE_ALPHA, "alpha_flux", "Alpha flux", "1/(min*cm2)", "1/(min·cm²)", "measurement", 0},
    {MODE_BETA, "beta_flux", "Beta flux", "1/(min*cm2)", "1/(min·cm²)", "measurement", 0},
};

constexpr bool QuantitiesFollowTheModeNumbers() {
    int mode = MODE_SEARCH;
    for (const Quantity& quantity : kQuantities) {
        if (quantity.mode != mode++) return false;
    }
    return mode == MODE_BETA + 1;
}
static_assert(QuantitiesFollowTheModeNumbers(), "one quantity per mode, in mode order");

// The quantity of a mode; nullptr outside the meter's five modes.
constexpr const Quantity* QuantityOf(int mode) {
    return IsKnownMode(mode) ? &kQuantities[static_cast<std::size_t>(mode)] : nullptr;
}

}  // namespace pelmar::publish
