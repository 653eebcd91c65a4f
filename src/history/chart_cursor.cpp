// The cursor's column and its text, as the readout writes numbers.
#include "history/chart_cursor.h"

#include <algorithm>

#include "device/number_text.h"
#include "device/unit_scaling.h"
#include "history/chart_texts.h"

namespace pelmar::history {

namespace {

// By size with the unit's steps, as the readout; whole counts where the mode has one unit.
std::string ValueText(double baseValue, const CursorUnit& unit) {
    const double value = baseValue / unit.divisor;
    if (unit.unitCount <= 1) return FormatFixed(value, 0);
    const std::string text = FormatReading(value);
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

}  // namespace

int ColumnUnder(int x, const ChartRect& plot) {
    if (x < plot.left || x >= plot.left + plot.width) return -1;
    return x - plot.left;
}

int StepCursor(int column, int by, int width) {
    if (width <= 0) return -1;
    if (column < 0 || column >= width) column = by > 0 ? -1 : width;
    const long long moved = static_cast<long long>(column) + by;
    return static_cast<int>(std::clamp<long long>(moved, 0, width - 1));
}

std::string CursorText(const ColumnRange& c, std::chrono::system_clock::time_point columnStart,
                       const TimeZone& zone, const CursorUnit& unit) {
    if (c.count == 0) return ClockText(columnStart, zone, true) + ", " + text::kNoData;
    std::string text = ClockText(c.firstTime, zone, true);
    if (c.lastTime != c.firstTime) text += "–" + ClockText(c.lastTime, zone, true);
    text += ", " + ValueText(c.low, unit);
    if (c.high != c.low) text += "–" + ValueText(c.high, unit);
    return text + " " + unit.unit;
}

}  // namespace pelmar::history
