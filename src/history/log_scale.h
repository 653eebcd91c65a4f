// The value axis on a log scale: whole decades from a floor, so a reading many times the
// threshold still leaves the threshold and the background apart from the axis' bottom.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pelmar::history {

// At most this many decades: a saturated reading over a tiny background keeps a readable
// height per decade; the top decade holds the greatest value.
inline constexpr int kMostDecades = 12;

// 10^lowDecade at the bottom row to 10^highDecade at the top row, in the base unit.
struct LogScale {
    int lowDecade = 0, highDecade = 1;
    int top = 0, bottom = 0;  // pixel rows of the high and the low end

    double Low() const;
    double High() const;
    // The row of a base-unit value, clamped to the axis. At or below the floor (0, a negative
    // reading, a value not finite) is the bottom row: a log axis has no place for them.
    int Y(double baseValue) const;
};

// The lowest positive value a log axis of the mode shows: what the readout still resolves
// (0.01 where the mode has unit steps, one count where it has one unit).
double LogFloorOf(int mode);

// The decades that hold every positive value of the span, the threshold and the background:
// from the decade at or below half the least (never under the floor) to the decade at or above
// the greatest, one decade at least. Values at or below zero or not finite are left out.
LogScale ScaleLog(const std::vector<double>& values, double floor, int top, int bottom);

// A tick at each decade of the axis, labelled in the unit step that fits it, as the readout
// steps a reading: 100 мкЗв/ч, then 1 мЗв/ч.
struct LogTick {
    double value = 0;  // in the base unit
    int step = 0;      // the unit step of the label: an index into the mode's units
    std::string text;  // the value in that unit: "0.1", "1", "10", "100"
    int y = 0;
};
std::vector<LogTick> DecadeTicks(const LogScale& scale, std::size_t unitCount);

}  // namespace pelmar::history
