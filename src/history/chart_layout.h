// The chart of the history as a list of primitives (rectangles, lines, texts) in pixels, so
// every window system draws the same chart: scales, round ticks, one min/max range per pixel
// column so no sample is lost, breaks, the threshold, the alarm's periods, the span's figures.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "history/sample_history.h"
#include "history/time_zone.h"
#include "history/view_window.h"

namespace pelmar::history {

enum class ChartSpan { TenMinutes, OneHour, OneDay };
inline constexpr ChartSpan kChartSpans[] = {ChartSpan::TenMinutes, ChartSpan::OneHour,
                                            ChartSpan::OneDay};
std::chrono::seconds SpanLength(ChartSpan span);
const char* SpanLabel(ChartSpan span);

// More than this between two polls is a missed poll: the line breaks there.
inline constexpr std::chrono::milliseconds kMissedPollGap{2500};

// The window's font, as far as the layout needs it.
struct ChartMetrics {
    int charWidth = 7;    // an average character
    int lineHeight = 15;  // a line of text
};

enum class Ink { Frame, Grid, Reading, Threshold, Cursor };
enum class Fill { Background, Plot, Alarm, CursorLabel };
enum class Align { Left, Centre, Right };

// Both ends belong to the line.
struct ChartLine {
    int x1, y1, x2, y2;
    Ink ink;
};
struct ChartRect {
    int left, top, width, height;
    Fill fill;
};
// (x, y) is the top of the text; x is its left end, centre or right end as aligned.
struct ChartText {
    int x, y;
    Align align;
    std::string text;
};

// The span's figures, in the value axis' unit. count is 0 when nothing was drawn.
struct ChartFigures {
    std::size_t count = 0;
    double minimum = 0, maximum = 0, mean = 0, last = 0;
    std::size_t alarmPeriods = 0;
    // The dose a dose rate gave over the part shown, in the rate's base unit times hours
    // (мкЗв/ч gives мкЗв), gaps left out; hasDose only for a dose rate.
    bool hasDose = false;
    double dose = 0;
    std::chrono::system_clock::duration inAlarm{0};  // the time the alarm was on
};

// Drawn in this order: rectangles (the first covers the whole chart), then lines, then texts.
struct ChartLayout {
    int width = 0, height = 0;
    ChartRect plot{0, 0, 0, 0, Fill::Plot};
    std::vector<ChartRect> rects;
    std::vector<ChartLine> lines;
    std::vector<ChartText> texts;
    const char* unit = "";  // the value axis' unit
    double divisor = 1;     // a base-unit value over this is in that unit
    ChartFigures figures;
    std::string summary;     // for a screen reader; ends with the cursor's text when there is one
    std::string cursorText;  // "16:02:03, 0.12 мкЗв/ч"; empty without a cursor
    int cursorColumn = -1;   // the cursor's column of the plot, -1 without one
    int mode = 0;            // the quantity drawn
    bool logScale = false;
    int lowDecade = 0, highDecade = 1;  // the log axis' ends, as powers of ten in the base unit
    // The plot's width the value labels leave room for: a chart laid out over columns of
    // another width is laid out again with this many.
    int plotRoom = 0;

    // The scales, for a window that points at the chart and for tests.
    double axisLow = 0, axisHigh = 1;  // the value axis' ends, in its unit
    std::chrono::system_clock::time_point start, end;
    std::chrono::system_clock::duration columnLength{1};  // the time one pixel column holds
    // The pixel row of a base-unit value (clamped to the plot), and the pixel column of a time.
    int ValueY(double baseValue) const;
    int TimeX(std::chrono::system_clock::time_point when) const;
    // The middle of the time pixel column x holds (clamped to the plot): what a zoom keeps
    // under the mouse.
    std::chrono::system_clock::time_point TimeAt(int x) const;
};

// What a chart shows: its quantity, the part of the time axis, the scale and the cursor.
struct ChartRequest {
    int mode = 0;  // other modes' samples are gaps
    ViewWindow view;
    bool logScale = false;
    int cursorColumn = -1;  // a column of the plot, -1 for none
};

struct ColumnRange;
struct ColumnGrid;
// The pixel columns a chart is drawn from, the last of them numbered endColumn on the grid.
struct ChartColumns;

// The quantity over the view, laid out over columns made for it (the plot's width, which the
// value labels decide, found in a pass or two).
ChartLayout LayOutChart(const SampleHistory& history, const ChartRequest& request, int width,
                        int height, const ChartMetrics& metrics, const TimeZone& zone);
// The same over columns already made: a tick's kept columns, or a cursor that moved.
ChartLayout LayOutColumns(const ChartColumns& columns, const ChartRequest& request, int width,
                          int height, const ChartMetrics& metrics, const TimeZone& zone);

// "10 мин", "7 мин 30 с", "1 ч 15 мин", "3 сут 4 ч": a length as the chart names it, rounded
// to its last unit.
std::string LengthText(std::chrono::system_clock::duration length);

// The current mode (the newest sample's) over the span that ends at the newest sample.
ChartLayout LayOutChart(const SampleHistory& history, ChartSpan span, int width, int height,
                        const ChartMetrics& metrics, const TimeZone& zone);

// A chart laid out again only when something it shows changed: a new sample, the span, the
// size or the font. A window asks once per tick and on a paint.
class ChartView {
public:
    // True when the layout was made anew.
    bool Update(const SampleHistory& history, ChartSpan span, int width, int height,
                const ChartMetrics& metrics, const TimeZone& zone);
    const ChartLayout& Layout() const { return m_layout; }

private:
    bool m_laidOut = false;
    std::uint64_t m_appended = 0;
    ChartSpan m_span = ChartSpan::TenMinutes;
    int m_width = 0, m_height = 0;
    ChartMetrics m_metrics;
    ChartLayout m_layout;
};

}  // namespace pelmar::history
