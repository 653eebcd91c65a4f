// The readout's unit steps; every number is formatted without the process locale.
#include "device/unit_scaling.h"

#include <cmath>

#include "device/number_text.h"

namespace pelmar {

namespace {

constexpr double kStepLimit = 999.9;
constexpr double kStepDivisor = 1000;

}  // namespace

int UnitStepOf(double value, std::size_t unitCount) {
    const int lastStep = unitCount > 0 ? static_cast<int>(unitCount) - 1 : 0;
    int step = 0;
    // An infinity never drops below the limit; the parser saturates, so only finite values
    // arrive, but the loop must end for anything.
    while (step < lastStep && std::isfinite(value) && value >= kStepLimit) {
        value /= kStepDivisor;
        ++step;
    }
    return step;
}

double UnitStepDivisor(int step) {
    double divisor = 1;
    for (int i = 0; i < step; ++i) divisor *= kStepDivisor;
    return divisor;
}

ScaledReading ScaleReading(double value, std::size_t unitCount) {
    const int step = UnitStepOf(value, unitCount);
    // Divided step by step, as the step was found, so the text is the readout's to the bit.
    for (int i = 0; i < step; ++i) value /= kStepDivisor;
    return {FormatReading(value), step};
}

std::string FormatReading(double value) {
    if (value < 10) return FormatFixed(value, 2, 4);
    if (value < 100) return FormatFixed(value, 1, 4);
    return FormatFixed(value, 0, 4);
}

}  // namespace pelmar
