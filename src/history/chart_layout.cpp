// The chart's layout: which samples the span holds, the value and time scales, one min/max
// range per pixel column, and the primitives and texts that show them.
#include "history/chart_layout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "device/mode_table.h"
#include "device/number_text.h"
#include "device/unit_scaling.h"
#include "history/chart_cursor.h"
#include "history/chart_steps.h"
#include "history/chart_texts.h"
#include "history/civil_time.h"
#include "history/column_cache.h"

namespace pelmar::history {

namespace {

using Clock = std::chrono::system_clock;
using std::chrono::duration_cast;
using std::chrono::seconds;

constexpr int kGap = 4;                // pixels between the plot and its labels
constexpr int kMinPlot = 8;            // the least plot that still shows a line
constexpr double kThresholdReach = 5;  // the threshold joins the scale up to this many maxima
constexpr double kLongestPlain = 1e9;  // axis values from here on get an exponent
constexpr long long kDaySeconds = 86'400;

// The time steps of the axis, in seconds; each divides a day (or is whole days), so ticks fall
// on round local times from midnight.
constexpr long long kTimeSteps[] = {5,     10,     15,      30,      60,     120,   300,
                                    600,   900,    1800,    3600,    7200,   10800, 21600,
                                    43200, 86'400, 172'800, 345'600, 604'800};

bool Drawn(const Sample& s, const ChartSelection& sel) {
    return s.mode == sel.mode && s.time >= sel.start && s.time <= sel.end && std::isfinite(s.value);
}

// 1, 2 or 5 times a power of ten, the least at or above raw.
double RoundStep(double raw) {
    if (!(raw > 0) || !std::isfinite(raw)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= raw * (1 - 1e-9)) return m * power;
    }
    return 10 * power;
}

int DecimalsOf(double step) {
    if (step >= 1) return 0;
    return static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
}

std::string Trimmed(const std::string& text) {
    const std::size_t from = text.find_first_not_of(' ');
    return from == std::string::npos ? std::string() : text.substr(from);
}

// A value in the axis' unit as the readout writes it: by size where the mode has unit steps,
// whole counts where it has one unit.
std::string FigureText(double value, std::size_t unitCount) {
    return unitCount > 1 ? Trimmed(FormatReading(value)) : FormatFixed(value, 0);
}

ValueScale ScaleValues(double low, double high, int plotHeight, const ChartMetrics& m) {
    ValueScale scale;
    const int wanted = std::max(2, plotHeight / std::max(1, 3 * m.lineHeight));
    if (!(high > low)) high = low + (low == 0 ? 1 : std::fabs(low) * 0.1);
    scale.step = RoundStep((high - low) / wanted);
    scale.low = std::floor(low / scale.step + 1e-9) * scale.step;
    scale.high = std::ceil(high / scale.step - 1e-9) * scale.step;
    if (!(scale.high > scale.low)) scale.high = scale.low + scale.step;
    scale.decimals = DecimalsOf(scale.step);
    return scale;
}

long long SecondsSinceEpoch(Clock::time_point t) {
    return duration_cast<seconds>(t.time_since_epoch()).count();
}

std::string TwoDigits(int n) {
    return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

// A tick's label: the time of day, with seconds where the step is under a minute; the date
// at midnight of a view longer than a day.
std::string TickText(Clock::time_point at, long long step, long long viewSeconds,
                     const TimeZone& zone) {
    const LocalInstant local = LocalInstantOf(at, zone);
    if (viewSeconds > kDaySeconds && local.time.hour == 0 && local.time.minute == 0) {
        return TwoDigits(local.time.day) + "." + TwoDigits(local.time.month);
    }
    return ClockText(at, zone, step < 60);
}

void TimeAxis(ChartWork& w) {
    const ChartRect& p = w.out.plot;
    const long long viewS = std::max<long long>(
        1, std::chrono::ceil<seconds>(w.out.columnLength * std::max(1, p.width)).count());
    // Room for a label and three characters between labels at each step ("HH:MM" or a date,
    // "HH:MM:SS" under a minute: digits are wider than the average character); past the
    // table, whole weeks.
    const auto wanted = [&](long long s) {
        return viewS * ((s < 60 ? 8 : 5) + 3) * std::max(1, w.m.charWidth);
    };
    const long long week = kTimeSteps[std::size(kTimeSteps) - 1];
    long long step = (wanted(week) / std::max(1, p.width) / week + 1) * week;
    for (long long s : kTimeSteps) {
        if (s * p.width >= wanted(s)) {
            step = s;
            break;
        }
    }
    const long long startS = SecondsSinceEpoch(w.out.start);
    const long long offset = w.zone.OffsetAt(w.out.start).count();
    const long long localStart = startS + offset;
    // Rounded up to the step, for local times before the epoch too.
    const long long below = localStart / step - (localStart % step < 0 ? 1 : 0);
    long long local = (below + (localStart - below * step > 0 ? 1 : 0)) * step;
    for (; local <= localStart + viewS; local += step) {
        const Clock::time_point at{seconds(local - offset)};
        const long long utc = local - w.zone.OffsetAt(at).count();
        const Clock::time_point when{seconds(utc)};
        if (when < w.out.start || when >= w.out.end) continue;
        const int x = w.X(when);
        w.Line(x, p.top, x, p.top + p.height - 1, Ink::Grid);
        w.Text(x, p.top + p.height + kGap, Align::Centre, TickText(when, step, viewS, w.zone));
    }
}

std::string AxisText(double value, int decimals) {
    // No "-0" at the origin.
    if (std::fabs(value) < 1e-12) value = 0;
    // A meter's saturated reading would need hundreds of digits: a power of ten instead.
    if (std::fabs(value) >= kLongestPlain) {
        const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        return FormatFixed(value / std::pow(10.0, exponent), 1) + "e" + FormatSigned(exponent);
    }
    return FormatFixed(value, decimals);
}

void ValueAxis(ChartWork& w) {
    const ChartRect& p = w.out.plot;
    for (const AxisLabel& label : w.labels) {
        const int y = w.v.Y(label.value);
        w.Line(p.left, y, p.left + p.width - 1, y, Ink::Grid);
        w.Text(p.left - kGap, y - w.m.lineHeight / 2, Align::Right, label.text);
    }
}

// The characters of a UTF-8 text, for its width in average characters.
std::size_t CharactersOf(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    }));
}

// A dose in the unit that fits it, as the readout steps a dose; a small one keeps two
// significant digits, as ten minutes of background give hundredths of a microsievert.
std::string DoseText(double dose) {
    const int step = UnitStepOf(dose, std::size(kDoseUnits));
    const double value = dose / UnitStepDivisor(step);
    const std::string number = step == 0 && std::fabs(value) < 0.1
                                   ? FormatFixed(value, std::fabs(value) < 0.01 ? 4 : 3)
                                   : Trimmed(FormatReading(value));
    return number + " " + kDoseUnits[static_cast<std::size_t>(step)];
}

// "Доза 0.02 мкЗв    Тревога 1 мин 20 с", or the time in alarm alone.
std::string SpanGaveText(const ChartFigures& f, const char* between) {
    std::string text;
    if (f.hasDose) text = std::string(text::kDose) + " " + DoseText(f.dose) + between;
    return text + text::kAlarmTime + " " + LengthText(f.inAlarm);
}

std::string PeriodText(const ChartColumn& from, const ChartColumn& to, const TimeZone& zone) {
    return ClockText(from.alarmFrom, zone, true) + "–" + ClockText(to.alarmTo, zone, true);
}

}  // namespace

ChartSelection SelectSpan(const SampleHistory& history, ChartSpan span) {
    ChartSelection sel;
    const Sample newest = history.Newest();
    sel.mode = newest.mode;
    sel.end = newest.time;
    sel.start = sel.end - SpanLength(span);
    // From the newest back to the first sample before the span: a clock set back leaves
    // later times behind it, and those are skipped rather than ending the walk.
    std::size_t i = history.Size();
    while (i > 0 && history.TimeAt(i - 1) >= sel.start) --i;
    sel.first = i;
    double sum = 0;
    ChartFigures& f = sel.figures;
    history.ForEach(sel.first, [&](const Sample& s) {
        if (!Drawn(s, sel)) return;
        if (f.count == 0 || s.value < f.minimum) f.minimum = s.value;
        if (f.count == 0 || s.value > f.maximum) f.maximum = s.value;
        sum += s.value;
        ++f.count;
        if (std::isfinite(s.threshold)) sel.threshold = std::max(sel.threshold, s.threshold);
    });
    f.last = newest.value;
    f.mean = f.count > 0 ? sum / static_cast<double>(f.count) : 0;
    return sel;
}

std::chrono::seconds SpanLength(ChartSpan span) {
    switch (span) {
        case ChartSpan::TenMinutes:
            return seconds(600);
        case ChartSpan::OneHour:
            return seconds(3600);
        case ChartSpan::OneDay:
            return seconds(86'400);
    }
    return seconds(600);
}

const char* SpanLabel(ChartSpan span) {
    switch (span) {
        case ChartSpan::TenMinutes:
            return text::kSpanTenMinutes;
        case ChartSpan::OneHour:
            return text::kSpanOneHour;
        case ChartSpan::OneDay:
            return text::kSpanOneDay;
    }
    return text::kSpanTenMinutes;
}

int ValueScale::Y(double axisValue) const {
    if (log) return logAxis.Y(axisValue * divisor);
    const double share = (axisValue - low) / (high - low);
    const double y = bottom - share * (bottom - top);
    const double clamped = std::min<double>(bottom, std::max<double>(top, std::round(y)));
    return static_cast<int>(clamped);
}

bool ValueScale::Contains(double axisValue) const {
    if (log) {
        const double base = axisValue * divisor;
        return base >= logAxis.Low() && base <= logAxis.High();
    }
    return axisValue >= low && axisValue <= high;
}

ChartWork::ChartWork(ChartLayout& layout, ChartSpan chartSpan, int width, int height,
                     const ChartMetrics& metrics, const TimeZone& timeZone)
    : ChartWork(layout, SpanLength(chartSpan), width, height, metrics, timeZone) {}

ChartWork::ChartWork(ChartLayout& layout, Clock::duration viewLength, int width, int height,
                     const ChartMetrics& metrics, const TimeZone& timeZone)
    : out(layout), m(metrics), zone(timeZone), length(viewLength) {
    out.width = std::max(0, width);
    out.height = std::max(0, height);
    out.rects.push_back({0, 0, out.width, out.height, Fill::Background});
    top = m.lineHeight + kGap;
    // Below the plot: the time axis, then two lines of figures.
    bottom = out.height - 3 * m.lineHeight - 4 * kGap;
    plotHeight = bottom - top;
}

int ChartWork::X(Clock::time_point when) const {
    const ChartRect& p = out.plot;
    if (p.width <= 0 || out.columnLength <= Clock::duration::zero()) return p.left;
    if (when <= out.start) return p.left;
    const long long column = (when - out.start) / out.columnLength;
    return p.left + static_cast<int>(std::min<long long>(column, p.width - 1));
}

void LayOutNoData(ChartWork& w) {
    ChartLayout& out = w.out;
    out.plot = {kGap, w.top, std::max(0, out.width - 2 * kGap), std::max(0, w.plotHeight),
                Fill::Plot};
    out.rects.push_back(out.plot);
    out.texts.push_back(
        {out.width / 2, out.height / 2 - w.m.lineHeight / 2, Align::Centre, text::kNoData});
    out.summary = std::string(text::kChartTitle) + ": " + text::kNoData;
}

void SelectTheColumns(ChartWork& w, const ChartColumns& columns) {
    ChartSelection& sel = w.sel;
    sel.mode = columns.grid.mode;
    sel.start = columns.ColumnStart(0);
    sel.end = columns.ColumnStart(columns.grid.width);
    const SpanFigures f = FiguresOf(columns.ranges, sel.mode);
    sel.figures.count = f.count;
    sel.figures.minimum = f.minimum;
    sel.figures.maximum = f.maximum;
    sel.figures.mean = f.mean;
    sel.figures.hasDose = f.hasDose;
    sel.figures.dose = f.dose;
    sel.figures.inAlarm = f.inAlarm;
    bool anyThreshold = false;
    for (const ColumnRange& c : columns.ranges) {
        if (c.count == 0) continue;
        sel.figures.last = c.last;
        if (std::isfinite(c.background)) w.background = c.background;
        if (!std::isfinite(c.threshold) || !(c.threshold > 0)) continue;
        sel.threshold = std::max(sel.threshold, c.threshold);
        w.lowestThreshold = anyThreshold ? std::min(w.lowestThreshold, c.threshold) : c.threshold;
        anyThreshold = true;
    }
}

namespace {

// Decades that hold the readings, the thresholds and the background, each labelled in the
// unit step that fits it; a label in another step than the axis' own names its unit.
void ScaleTheDecades(ChartWork& w, const ModeRow* row, int axisStep) {
    const ChartFigures& f = w.sel.figures;
    std::vector<double> values;
    if (f.count > 0) values = {f.minimum, f.maximum};
    for (double v : {w.sel.threshold, w.lowestThreshold, w.background}) values.push_back(v);
    w.v.log = true;
    w.v.divisor = w.out.divisor;
    w.v.logAxis = ScaleLog(values, LogFloorOf(w.sel.mode), w.top, w.bottom - 1);
    w.thresholdShown = w.sel.threshold > 0 && std::isfinite(w.sel.threshold);
    for (const LogTick& tick : DecadeTicks(w.v.logAxis, w.unitCount)) {
        std::string label = tick.text;
        if (row != nullptr && tick.step != axisStep) {
            label += std::string(" ") + row->units[static_cast<std::size_t>(tick.step)];
        }
        w.labels.push_back({tick.value / w.out.divisor, std::move(label)});
    }
    w.out.logScale = true;
    w.out.lowDecade = w.v.logAxis.lowDecade;
    w.out.highDecade = w.v.logAxis.highDecade;
    w.out.axisLow = w.v.logAxis.Low() / w.out.divisor;
    w.out.axisHigh = w.v.logAxis.High() / w.out.divisor;
}

}  // namespace

// The value scale: from 0 (or below, for a negative reading) to the span's maximum, and up to
// the threshold where it is near enough to show beside the readings; or in decades.
void ScaleTheValues(ChartWork& w) {
    ChartLayout& out = w.out;
    const ModeRow* row = ModeRowOf(w.sel.mode);
    w.unitCount = row != nullptr ? row->units.count : 1;
    const ChartFigures& f = w.sel.figures;
    double low = std::min(0.0, f.minimum);
    double high = f.maximum;
    w.thresholdShown =
        w.sel.threshold > 0 && w.sel.threshold <= kThresholdReach * std::max(f.maximum, 0.0);
    if (w.thresholdShown) high = std::max(high, w.sel.threshold);
    const int step = UnitStepOf(std::max(std::fabs(low), std::fabs(high)), w.unitCount);
    out.divisor = UnitStepDivisor(step);
    out.unit = row != nullptr ? row->units[static_cast<std::size_t>(step)] : "";
    out.mode = w.sel.mode;
    out.start = w.sel.start;
    out.end = w.sel.end;
    w.labels.clear();
    if (w.log) {
        ScaleTheDecades(w, row, step);
        return;
    }
    w.v = ScaleValues(low / out.divisor, high / out.divisor, w.plotHeight, w.m);
    w.v.top = w.top;
    w.v.bottom = w.bottom - 1;
    out.axisLow = w.v.low;
    out.axisHigh = w.v.high;
    for (long long i = 0; i <= w.v.Ticks(); ++i) {
        w.labels.push_back({w.v.Tick(i), AxisText(w.v.Tick(i), w.v.decimals)});
    }
}

// The left margin holds the longest value label; over kept columns the plot is as wide as
// they are, within the window.
void PlaceThePlot(ChartWork& w) {
    std::size_t widest = 0;
    for (const AxisLabel& label : w.labels) widest = std::max(widest, CharactersOf(label.text));
    const int left = kGap + static_cast<int>(widest + 1) * w.m.charWidth;
    const int right = w.out.width - 3 * w.m.charWidth;
    w.out.plotRoom = std::max(1, right - left);
    int plotWidth = w.out.plotRoom;
    if (w.source != nullptr) {
        plotWidth = std::max(1, std::min(w.source->grid.width, w.out.width - left - 1));
    }
    w.out.plot = {left, w.top, plotWidth, w.plotHeight, Fill::Plot};
    w.out.rects.push_back(w.out.plot);
}

void TakeTheColumns(ChartWork& w, const ChartColumns& columns) {
    const ChartRect& p = w.out.plot;
    const double divisor = w.out.divisor;
    const std::size_t width = static_cast<std::size_t>(p.width);
    w.sourceOffset = columns.ranges.size() > width ? columns.ranges.size() - width : 0;
    w.columns.assign(width, ChartColumn{});
    w.out.columnLength = columns.grid.columnLength;
    w.out.start = columns.ColumnStart(static_cast<long long>(w.sourceOffset));
    w.out.end = w.out.start + columns.grid.columnLength * p.width;
    w.filled.clear();
    for (std::size_t i = 0; i < width && i + w.sourceOffset < columns.ranges.size(); ++i) {
        const ColumnRange& r = columns.ranges[i + w.sourceOffset];
        if (r.count == 0) continue;
        ChartColumn& c = w.columns[i];
        c.any = true;
        c.breakBefore = r.breakBefore;
        c.alarm = r.alarm;
        c.low = r.low / divisor;
        c.high = r.high / divisor;
        c.first = r.first / divisor;
        c.last = r.last / divisor;
        c.threshold = r.threshold / divisor;
        c.alarmFrom = r.alarmFrom;
        c.alarmTo = r.alarmTo;
        // Where the view has fewer samples than columns, the empty ones between two polls
        // belong to neither and join runs of the same kind.
        w.filled.push_back(i);
    }
}

// One column per pixel: the range of its samples, so a spike of one poll among many still
// reaches its height.
void FillTheColumns(ChartWork& w, const SampleHistory& history) {
    ViewWindow view;
    view.end = w.sel.end;
    view.length = w.length;
    TakeTheColumns(w, ColumnsFor(history, w.sel.mode, view, w.out.plot.width));
}

void ForEachRun(const ChartWork& w,
                const std::function<bool(const ChartColumn&, const ChartColumn&)>& same,
                const std::function<void(std::size_t, std::size_t)>& each) {
    const std::vector<std::size_t>& filled = w.filled;
    for (std::size_t i = 0; i < filled.size(); ++i) {
        std::size_t j = i;
        while (j + 1 < filled.size() && !w.columns[filled[j + 1]].breakBefore &&
               same(w.columns[filled[i]], w.columns[filled[j + 1]])) {
            ++j;
        }
        each(filled[i], filled[j]);
        i = j;
    }
}

// The alarm's periods, shaded over the plot's height.
void ShadeTheAlarms(ChartWork& w) {
    const ChartRect p = w.out.plot;
    ForEachRun(
        w, [](const ChartColumn& lhs, const ChartColumn& rhs) { return lhs.alarm == rhs.alarm; },
        [&](std::size_t from, std::size_t to) {
            if (!w.columns[from].alarm) return;
            w.out.rects.push_back({p.left + static_cast<int>(from), p.top,
                                   static_cast<int>(to - from + 1), p.height, Fill::Alarm});
            w.periods.push_back(PeriodText(w.columns[from], w.columns[to], w.zone));
        });
    w.out.figures = w.sel.figures;
    w.out.figures.alarmPeriods = w.periods.size();
}

void DrawTheAxes(ChartWork& w) {
    ValueAxis(w);
    TimeAxis(w);
}

// The threshold, where it lies on the scale, as it was at each column.
void DrawTheThreshold(ChartWork& w) {
    if (!w.thresholdShown) return;
    const ChartRect& p = w.out.plot;
    ForEachRun(
        w,
        [](const ChartColumn& lhs, const ChartColumn& rhs) {
            return lhs.threshold == rhs.threshold;
        },
        [&](std::size_t from, std::size_t to) {
            const double t = w.columns[from].threshold;
            if (!(t > 0) || !w.v.Contains(t)) return;
            const int y = w.v.Y(t);
            w.Line(p.left + static_cast<int>(from), y, p.left + static_cast<int>(to), y,
                   Ink::Threshold);
        });
}

// The reading: each column's range, joined to the previous column unless the line breaks.
void DrawTheReading(ChartWork& w) {
    const ChartRect& p = w.out.plot;
    int lastX = 0, lastY = 0;
    bool haveLast = false;
    for (std::size_t i = 0; i < w.columns.size(); ++i) {
        const ChartColumn& c = w.columns[i];
        if (!c.any) continue;
        const int x = p.left + static_cast<int>(i);
        if (haveLast && !c.breakBefore) w.Line(lastX, lastY, x, w.v.Y(c.first), Ink::Reading);
        w.Line(x, w.v.Y(c.high), x, w.v.Y(c.low), Ink::Reading);
        lastX = x;
        lastY = w.v.Y(c.last);
        haveLast = true;
    }
}

namespace {

// The column the cursor reads: its own, or where it holds no sample but the line runs
// through it (a view zoomed in to columns shorter than a poll), the nearer of the two it joins.
std::size_t ColumnRead(const ChartColumns& columns, std::size_t index) {
    const std::vector<ColumnRange>& ranges = columns.ranges;
    if (ranges[index].count > 0) return index;
    // A line spans at most the missed-poll bound.
    const long long reach =
        kMissedPollGap / std::max(Clock::duration(1), columns.grid.columnLength) + 1;
    std::size_t left = index, right = index;
    while (left > 0 && index - left < static_cast<std::size_t>(reach) && ranges[left].count == 0)
        --left;
    while (right + 1 < ranges.size() && right - index < static_cast<std::size_t>(reach) &&
           ranges[right].count == 0) {
        ++right;
    }
    if (ranges[left].count == 0 || ranges[right].count == 0 || ranges[right].breakBefore) {
        return index;
    }
    return index - left <= right - index ? left : right;
}

}  // namespace

// The cursor: a line over the plot's height, and its reading in a box above the plot, where
// no line of the chart runs (the window paints rectangles before lines).
void DrawTheCursor(ChartWork& w) {
    ChartLayout& out = w.out;
    const ChartRect& p = out.plot;
    if (w.source == nullptr || w.cursorColumn < 0 || w.cursorColumn >= p.width) return;
    const std::size_t index = static_cast<std::size_t>(w.cursorColumn) + w.sourceOffset;
    if (index >= w.source->ranges.size()) return;
    CursorUnit unit;
    unit.divisor = out.divisor;
    unit.unit = out.unit;
    unit.unitCount = w.unitCount;
    out.cursorColumn = w.cursorColumn;
    const std::size_t read = ColumnRead(*w.source, index);
    out.cursorText = CursorText(w.source->ranges[read],
                                w.source->ColumnStart(static_cast<long long>(read)), w.zone, unit);
    const int x = p.left + w.cursorColumn;
    w.Line(x, p.top, x, p.top + p.height - 1, Ink::Cursor);
    const int boxWidth = static_cast<int>(CharactersOf(out.cursorText)) * w.m.charWidth + 2 * kGap;
    const int leftmost =
        std::max(p.left, kGap + static_cast<int>(CharactersOf(out.unit) + 1) * w.m.charWidth);
    const int boxLeft =
        std::max(0, std::max(leftmost, std::min(x - boxWidth / 2, out.width - boxWidth)));
    const int boxWidthShown = std::min(boxWidth, out.width - boxLeft);
    out.rects.push_back(
        {boxLeft, 0, boxWidthShown, std::min(w.m.lineHeight + 1, p.top), Fill::CursorLabel});
    w.Text(boxLeft + kGap, 0, Align::Left, out.cursorText);
}

// The frame, the unit above the axis, the span's figures below the chart, in the axis' unit.
void DrawTheFrameAndFigures(ChartWork& w) {
    ChartLayout& out = w.out;
    const ChartRect& p = out.plot;
    w.Line(p.left, p.top, p.left + p.width - 1, p.top, Ink::Frame);
    w.Line(p.left, p.top + p.height - 1, p.left + p.width - 1, p.top + p.height - 1, Ink::Frame);
    w.Line(p.left, p.top, p.left, p.top + p.height - 1, Ink::Frame);
    w.Line(p.left + p.width - 1, p.top, p.left + p.width - 1, p.top + p.height - 1, Ink::Frame);
    w.Text(kGap, 0, Align::Left, out.unit);

    out.figures.minimum /= out.divisor;
    out.figures.maximum /= out.divisor;
    out.figures.mean /= out.divisor;
    out.figures.last /= out.divisor;
    const int firstLine = out.height - 2 * w.m.lineHeight - 2 * kGap;
    if (out.figures.count == 0) {
        w.Text(p.left + p.width / 2, p.top + p.height / 2 - w.m.lineHeight / 2, Align::Centre,
               text::kNoData);
        return;
    }
    w.Text(p.left, firstLine, Align::Left,
           std::string(text::kMinimum) + " " + w.Figure(out.figures.minimum) + "    " +
               text::kMaximum + " " + w.Figure(out.figures.maximum) + "    " + text::kMean + " " +
               w.Figure(out.figures.mean));
    w.Text(p.left, out.height - w.m.lineHeight - kGap, Align::Left,
           SpanGaveText(out.figures, "    "));
}

void WriteTheSummary(ChartWork& w) {
    const ChartFigures& f = w.out.figures;
    std::string summary = std::string(text::kSummaryOver) + " " + LengthText(w.length) + ": ";
    if (f.count == 0) {
        summary += text::kNoData;
    } else {
        summary += std::string(text::kSummaryLast) + " " + w.Figure(f.last) + "; " +
                   text::kMinimum + " " + w.Figure(f.minimum) + ", " + text::kMaximum + " " +
                   w.Figure(f.maximum) + ", " + text::kMean + " " + w.Figure(f.mean) + "; " +
                   text::kSummaryAlarms + ": ";
        if (w.periods.empty()) summary += text::kSummaryNoAlarms;
        for (std::size_t i = 0; i < w.periods.size(); ++i) {
            summary += (i > 0 ? ", " : "") + w.periods[i];
        }
        summary += "; " + SpanGaveText(f, "; ");
    }
    if (!w.out.cursorText.empty()) {
        summary += std::string("; ") + text::kSummaryCursor + ": " + w.out.cursorText;
    }
    w.out.summary = std::move(summary);
}

std::string ChartWork::Figure(double value) const {
    return FigureText(value, unitCount) + " " + out.unit;
}

std::string LengthText(Clock::duration length) {
    const long long total = std::max<long long>(0, std::chrono::round<seconds>(length).count());
    const auto pair = [](long long big, const char* bigUnit, long long small,
                         const char* smallUnit) {
        std::string text = std::to_string(big) + " " + bigUnit;
        if (small > 0) text += " " + std::to_string(small) + " " + smallUnit;
        return text;
    };
    if (total < 60) return std::to_string(total) + " " + text::kSecondsShort;
    if (total < 3600) return pair(total / 60, text::kMinutesShort, total % 60, text::kSecondsShort);
    if (total < 2 * kDaySeconds) {
        const long long minutes = (total + 30) / 60;
        return pair(minutes / 60, text::kHoursShort, minutes % 60, text::kMinutesShort);
    }
    const long long hours = (total + 1800) / 3600;
    return pair(hours / 24, text::kDaysShort, hours % 24, text::kHoursShort);
}

ChartLayout LayOutColumns(const ChartColumns& columns, const ChartRequest& request, int width,
                          int height, const ChartMetrics& metrics, const TimeZone& zone) {
    ChartLayout out;
    ChartWork w(out, request.view.length, width, height, metrics, zone);
    w.log = request.logScale;
    w.cursorColumn = request.cursorColumn;
    w.source = &columns;
    out.mode = request.mode;
    out.columnLength = columns.grid.columnLength;
    if (w.plotHeight < kMinPlot || columns.ranges.empty()) {
        LayOutNoData(w);
        return out;
    }
    SelectTheColumns(w, columns);
    ScaleTheValues(w);
    PlaceThePlot(w);
    TakeTheColumns(w, columns);
    ShadeTheAlarms(w);
    DrawTheAxes(w);
    DrawTheThreshold(w);
    DrawTheReading(w);
    DrawTheCursor(w);
    DrawTheFrameAndFigures(w);
    WriteTheSummary(w);
    return out;
}

// A first guess at the plot's width: the window less the usual margins.
int GuessedPlotWidth(int width, const ChartMetrics& m) {
    return std::max(1, width - kGap - 8 * m.charWidth);
}

ChartLayout LayOutChart(const SampleHistory& history, const ChartRequest& request, int width,
                        int height, const ChartMetrics& metrics, const TimeZone& zone) {
    if (history.Empty()) {
        ChartLayout out;
        ChartWork w(out, request.view.length, width, height, metrics, zone);
        LayOutNoData(w);
        return out;
    }
    // The plot's width depends on the value labels, which depend on the columns' figures:
    // a second pass at most, as the figures hardly change with the width.
    int plotWidth = GuessedPlotWidth(width, metrics);
    ChartLayout out;
    for (int pass = 0; pass < 3; ++pass) {
        const ChartColumns columns = ColumnsFor(history, request.mode, request.view, plotWidth);
        out = LayOutColumns(columns, request, width, height, metrics, zone);
        if (out.plotRoom <= 0 || out.plotRoom == plotWidth) break;
        plotWidth = out.plotRoom;
    }
    return out;
}

ChartLayout LayOutChart(const SampleHistory& history, ChartSpan span, int width, int height,
                        const ChartMetrics& metrics, const TimeZone& zone) {
    ChartRequest request;
    if (!history.Empty()) {
        const Sample newest = history.Newest();
        request.mode = newest.mode;
        request.view.end = newest.time;
    }
    request.view.length = SpanLength(span);
    return LayOutChart(history, request, width, height, metrics, zone);
}

int ChartLayout::ValueY(double baseValue) const {
    const int bottom = plot.top + plot.height - 1;
    if (logScale) {
        LogScale scale;
        scale.lowDecade = lowDecade;
        scale.highDecade = highDecade;
        scale.top = plot.top;
        scale.bottom = bottom;
        return scale.Y(baseValue);
    }
    ValueScale v;
    v.low = axisLow;
    v.high = axisHigh;
    v.top = plot.top;
    v.bottom = bottom;
    return v.Y(baseValue / divisor);
}

int ChartLayout::TimeX(std::chrono::system_clock::time_point when) const {
    if (plot.width <= 0 || columnLength <= Clock::duration::zero()) return plot.left;
    if (when <= start) return plot.left;
    const long long column = (when - start) / columnLength;
    return plot.left + static_cast<int>(std::min<long long>(column, plot.width - 1));
}

std::chrono::system_clock::time_point ChartLayout::TimeAt(int x) const {
    const int column = std::clamp(x - plot.left, 0, std::max(0, plot.width - 1));
    return start + columnLength * column + columnLength / 2;
}

bool ChartView::Update(const SampleHistory& history, ChartSpan span, int width, int height,
                       const ChartMetrics& metrics, const TimeZone& zone) {
    if (m_laidOut && history.Appended() == m_appended && span == m_span && width == m_width &&
        height == m_height && metrics.charWidth == m_metrics.charWidth &&
        metrics.lineHeight == m_metrics.lineHeight) {
        return false;
    }
    m_layout = LayOutChart(history, span, width, height, metrics, zone);
    m_laidOut = true;
    m_appended = history.Appended();
    m_span = span;
    m_width = width;
    m_height = height;
    m_metrics = metrics;
    return true;
}

}  // namespace pelmar::history
