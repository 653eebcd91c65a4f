// A reading brought into the unit that fits it, by steps of 1000: the readout's rule, shared
// by the panel's reading and the chart's value axis.
#pragma once

#include <cstddef>
#include <string>

namespace pelmar {

// The unit step of a value: divided by 1000 while it is at or above 999.9 and a larger unit
// remains. unitCount: how many units the mode has (the mode table's units); the value is
// never carried past the last of them, so the unit always matches the number.
int UnitStepOf(double value, std::size_t unitCount = 3);

// 1000 to the power of the step: what a base-unit value is divided by in that unit.
double UnitStepDivisor(int step);

// A reading in the unit that fits it, formatted with two, one or no decimals by size.
struct ScaledReading {
    std::string text;
    int step;  // index into the mode's units: 0 micro-, 1 milli-, 2 the whole unit
};
ScaledReading ScaleReading(double value, std::size_t unitCount = 3);

// "%4.2f", "%4.1f" or "%4.0f" by the size of the value (bounds 10 and 100, strict).
std::string FormatReading(double value);

}  // namespace pelmar
