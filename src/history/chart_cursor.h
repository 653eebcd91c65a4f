// The chart's cursor: the pixel column under the mouse or moved to by the keys, and what it
// reads there, for the chart and for a screen reader walking it column by column.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "history/chart_layout.h"
#include "history/column_cache.h"
#include "history/time_zone.h"

namespace pelmar::history {

// The plot's column under a window pixel x (0 at the plot's left edge), or -1 off the plot.
int ColumnUnder(int x, const ChartRect& plot);

// The cursor `by` columns on from `column` (a key press), kept within the width; from no
// cursor (-1) a step right starts at the first column, a step left at the last.
int StepCursor(int column, int by, int width);

// The value axis' unit, as the layout chose it.
struct CursorUnit {
    double divisor = 1;         // a base-unit value over this is in the unit
    const char* unit = "";      // its name
    std::size_t unitCount = 1;  // the mode's units: more than one, the readout's decimals
};

// "16:02:03, 0.12 мкЗв/ч" for a column of one sample; "16:02:00–16:04:23, 0.10–0.15 мкЗв/ч"
// (the first and last sample's times, the least and the greatest value) for several, one
// time or one value where they are the same; "16:02:00, Нет данных" at the column's start
// for none.
std::string CursorText(const ColumnRange& column, std::chrono::system_clock::time_point columnStart,
                       const TimeZone& zone, const CursorUnit& unit);

}  // namespace pelmar::history
