// The chart's layout: which samples the span holds, the value and time scales, one min/max
// range per pixel column, and the primitives and texts that show them.
#include "history/chart_layout.h"

#include <functional>
#include "history/chart_steps.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "device/mode_table.h"
#include "device/number_text.h"
#include "device/unit_scaling.h"
#include "history/chart_texts.h"

namespace pelmar::history {

namespace {

using Clock = std::chrono::system_clock;
using std::chrono::duration_cast;
using std::chrono::seconds;

constexpr int kGap = 4;      // pixels between the plot and its labels
constexpr int kMinPlot = 8;  // the least plot that still shows a line
constexpr double kThresholdReach = 5;
constexpr double kLongestPlain = 1e9;  // axis values from here on get an exponent  // the threshold
                                       // joins the scale up to this many maxima

// The time steps of the axis, in seconds; each divides a day, so ticks fall on round local
// times from midnight.
constexpr long long kTimeSteps[] = {60, 120, 300, 600, 900, 1800, 3600, 7200, 10800, 21600, 43200};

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

// The column of a time so far into the span; the span's end falls into the last column.
// In whole numbers: a day in the clock's ticks times a window's width stays far within 64
// bits (a width beyond any screen takes the floating-point way).
int ColumnOf(long long along, long long spanTicks, int width) {
    if (along <= 0 || spanTicks <= 0 || width <= 1) return 0;
    if (along >= spanTicks) return width - 1;
    constexpr long long kWidestExact = 1 << 16;
    const long long column = width <= kWidestExact
                                 ? along * width / spanTicks
                                 : static_cast<long long>(static_cast<double>(along) /
                                                          static_cast<double>(spanTicks) * width);
    return static_cast<int>(std::min<long long>(column, width - 1));
}

long long SecondsSinceEpoch(Clock::time_point t) {
    return duration_cast<seconds>(t.time_since_epoch()).count();
}

void TimeAxis(ChartWork& w) {
    const ChartRect& p = w.out.plot;
    const long long spanS = SpanLength(w.span).count();
    long long step = kTimeSteps[std::size(kTimeSteps) - 1];
    for (long long s : kTimeSteps) {
        if (s * p.width >= spanS * 8 * w.m.charWidth) {
            step = s;
            break;
        }
    }
    const long long startS = SecondsSinceEpoch(w.sel.start);
    const long long offset = w.zone.OffsetAt(w.sel.start).count();
    const long long localStart = startS + offset;
    long long local = (localStart / step + (localStart % step > 0 ? 1 : 0)) * step;
    for (; local <= localStart + spanS; local += step) {
        const Clock::time_point at{seconds(local - offset)};
        const long long utc = local - w.zone.OffsetAt(at).count();
        const long long along = utc - startS;
        if (along < 0 || along > spanS) continue;
        const int x = p.left + ColumnOf(along, spanS, p.width);
        w.Line(x, p.top, x, p.top + p.height - 1, Ink::Grid);
        w.Text(x, p.top + p.height + kGap, Align::Centre,
               ClockText(Clock::time_point(seconds(utc)), w.zone));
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
    const ValueScale& v = w.v;
    for (long long i = 0; i <= v.Ticks(); ++i) {
        const double value = v.Tick(i);
        const int y = v.Y(value);
        w.Line(p.left, y, p.left + p.width - 1, y, Ink::Grid);
        w.Text(p.left - kGap, y - w.m.lineHeight / 2, Align::Right, AxisText(value, v.decimals));
    }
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
    const double share = (axisValue - low) / (high - low);
    const double y = bottom - share * (bottom - top);
    const double clamped = std::min<double>(bottom, std::max<double>(top, std::round(y)));
    return static_cast<int>(clamped);
}

ChartWork::ChartWork(ChartLayout& layout, ChartSpan chartSpan, int width, int height,
                     const ChartMetrics& metrics, const TimeZone& timeZone)
    : out(layout), m(metrics), zone(timeZone), span(chartSpan) {
    out.width = std::max(0, width);
    out.height = std::max(0, height);
    out.rects.push_back({0, 0, out.width, out.height, Fill::Background});
    top = m.lineHeight + kGap;
    bottom = out.height - 2 * m.lineHeight - 3 * kGap;
    plotHeight = bottom - top;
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

// The value scale: from 0 (or below, for a negative reading) to the span's maximum, and up to
// the threshold where it is near enough to show beside the readings.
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
    w.v = ScaleValues(low / out.divisor, high / out.divisor, w.plotHeight, w.m);
    w.v.top = w.top;
    w.v.bottom = w.bottom - 1;
    out.axisLow = w.v.low;
    out.axisHigh = w.v.high;
    out.start = w.sel.start;
    out.end = w.sel.end;
}

// The left margin holds the longest value label.
void PlaceThePlot(ChartWork& w) {
    std::size_t widest = 0;
    for (long long i = 0; i <= w.v.Ticks(); ++i) {
        widest = std::max(widest, AxisText(w.v.Tick(i), w.v.decimals).size());
    }
    const int left = kGap + static_cast<int>(widest + 1) * w.m.charWidth;
    const int right = w.out.width - 3 * w.m.charWidth;
    w.out.plot = {left, w.top, std::max(1, right - left), w.plotHeight, Fill::Plot};
    w.out.rects.push_back(w.out.plot);
}

// One column per pixel: the range of its samples, so a spike of one poll among many still
// reaches its height.
void FillTheColumns(ChartWork& w, const SampleHistory& history) {
    const ChartRect& p = w.out.plot;
    const double divisor = w.out.divisor;
    w.columns.assign(static_cast<std::size_t>(p.width), ChartColumn{});
    const long long spanTicks = duration_cast<Clock::duration>(SpanLength(w.span)).count();
    bool broken = true;
    Clock::time_point previous;
    history.ForEach(w.sel.first, [&](const Sample& s) {
        if (!Drawn(s, w.sel)) {
            broken = true;  // another mode, or a time the clock was set away from
            return;
        }
        if (!broken && (s.time < previous || s.time - previous > kMissedPollGap)) broken = true;
        previous = s.time;
        const long long along = (s.time - w.sel.start).count();
        ChartColumn& c = w.columns[static_cast<std::size_t>(ColumnOf(along, spanTicks, p.width))];
        const double value = s.value / divisor;
        if (!c.any) {
            c.any = true;
            c.breakBefore = broken;
            c.low = c.high = c.first = value;
        }
        c.low = std::min(c.low, value);
        c.high = std::max(c.high, value);
        c.last = value;
        c.threshold = s.threshold / divisor;
        if (s.alarm) {
            if (!c.alarm) c.alarmFrom = s.time;
            c.alarm = true;
            c.alarmTo = s.time;
        }
        broken = false;
    });
    // Where the span has fewer samples than columns, the empty ones between two polls belong
    // to neither and join runs of the same kind.
    w.filled.clear();
    for (std::size_t i = 0; i < w.columns.size(); ++i) {
        if (w.columns[i].any) w.filled.push_back(i);
    }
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
            if (!(t >= w.v.low && t <= w.v.high)) return;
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
    w.Text(p.left, out.height - w.m.lineHeight - kGap, Align::Left,
           std::string(text::kMinimum) + " " + w.Figure(out.figures.minimum) + "    " +
               text::kMaximum + " " + w.Figure(out.figures.maximum) + "    " + text::kMean + " " +
               w.Figure(out.figures.mean));
}

void WriteTheSummary(ChartWork& w) {
    const ChartFigures& f = w.out.figures;
    std::string summary = std::string(text::kSummaryOver) + " " + SpanLabel(w.span) + ": " +
                          text::kSummaryLast + " " + w.Figure(f.last) + "; " + text::kMinimum +
                          " " + w.Figure(f.minimum) + ", " + text::kMaximum + " " +
                          w.Figure(f.maximum) + ", " + text::kMean + " " + w.Figure(f.mean) + "; " +
                          text::kSummaryAlarms + ": ";
    if (w.periods.empty()) summary += text::kSummaryNoAlarms;
    for (std::size_t i = 0; i < w.periods.size(); ++i) {
        summary += (i > 0 ? ", " : "") + w.periods[i];
    }
    w.out.summary = std::move(summary);
}

std::string ChartWork::Figure(double value) const {
    return FigureText(value, unitCount) + " " + out.unit;
}

ChartLayout LayOutChart(const SampleHistory& history, ChartSpan span, int width, int height,
                        const ChartMetrics& metrics, const TimeZone& zone) {
    ChartLayout out;
    ChartWork w(out, span, width, height, metrics, zone);
    if (history.Empty() || w.plotHeight < kMinPlot) {
        LayOutNoData(w);
        return out;
    }
    w.sel = SelectSpan(history, span);
    ScaleTheValues(w);
    PlaceThePlot(w);
    FillTheColumns(w, history);
    ShadeTheAlarms(w);
    DrawTheAxes(w);
    DrawTheThreshold(w);
    DrawTheReading(w);
    DrawTheFrameAndFigures(w);
    WriteTheSummary(w);
    return out;
}

int ChartLayout::ValueY(double baseValue) const {
    ValueScale v;
    v.low = axisLow;
    v.high = axisHigh;
    v.top = plot.top;
    v.bottom = plot.top + plot.height - 1;
    return v.Y(baseValue / divisor);
}

int ChartLayout::TimeX(std::chrono::system_clock::time_point when) const {
    const long long spanTicks = (end - start).count();
    if (spanTicks <= 0 || plot.width <= 0) return plot.left;
    return plot.left + ColumnOf((when - start).count(), spanTicks, plot.width);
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
