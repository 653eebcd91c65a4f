// The texts and numbers of a refresh, computed from the device state alone: pure functions,
// so every rule of the readout can be checked as a table without a window.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "device/device_state.h"
#include "device/unit_scaling.h"  // ScaleReading, FormatReading: the readout's unit steps

namespace pelmar {

// The progress position of a reading against a threshold: reading x 100 x perMinute ÷
// threshold, truncated toward zero, capped at 100; a threshold of 0 or below gives 100.
// Bounded while still a double, so no value can overflow the int: below INT_MIN stays
// INT_MIN (an empty bar), and a quotient that is not a number counts as 0.
int BarPosition(double reading, double threshold, double perMinute = 1);

// Dose mode's accumulation time as hours and minutes, "%02u:%02u", capped at 99:59. The
// meter never counts backwards; a negative (or not-a-number) time shows as 00:00.
std::string AccumulationText(double seconds);

// The gamma background in microsievert per hour, with the correction of the device kind
// (the kind table's GammaCorrection) above the onset.
double CorrectedGammaBackground(int kind, double gammaCoef, double background, double corrExp,
                                double corrGain, double corrStart);

// "%02u" of a clock field; the meter's ints are taken as unsigned.
std::string ClockFieldText(int value);

// "%u" of the log record count.
std::string LogCountText(int count);

// The box ticks above 0.001 counts per second, strictly.
bool SubtractsBackground(double background);

// Reading, unit and bar position of the current mode; nothing for a mode outside 0..4.
struct ReadingTexts {
    std::string value;
    const char* unit;
    int barPosition;
};
std::optional<ReadingTexts> ReadingOf(const DeviceState& s);

// The auxiliary text: the accumulation time in dose mode, the meter's percentage otherwise.
std::string AuxText(const DeviceState& s);

// Background value and unit of the current mode; nothing in dose mode (the texts are
// hidden there) and for a mode outside 0..4.
struct BackgroundTexts {
    std::string value;
    const char* unit;
};
std::optional<BackgroundTexts> BackgroundOf(const DeviceState& s);
// The number behind BackgroundOf's text, in the mode's base unit; nothing where it has none.
std::optional<double> BackgroundValueOf(const DeviceState& s);

// The threshold of the current mode in its base unit, and the label of the bar's right end;
// nothing for a mode outside 0..4.
struct ThresholdTexts {
    std::string value;
    const char* unit;
    std::string scaleMax;
};
std::optional<ThresholdTexts> ThresholdOf(const DeviceState& s);

}  // namespace pelmar
