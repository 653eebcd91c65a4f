// LayOutChart's steps one at a time: the span's selection, the columns a day folds into, and
// the alarm runs, checked where a whole layout would only show their sum.
#include <gtest/gtest.h>

#include <chrono>

#include "history/chart_steps.h"

namespace pelmar::history {
namespace {

using std::chrono::seconds;
using Clock = std::chrono::system_clock;

const Clock::time_point kNoon(seconds(1'715'947'200));
const FixedTimeZone kUtc(seconds(0));

Sample At(int second, double value, int mode = 1, bool alarm = false) {
    Sample s;
    s.time = kNoon + seconds(second);
    s.mode = mode;
    s.value = value;
    s.threshold = 0.3;
    s.alarm = alarm;
    return s;
}

TEST(ChartSteps, TheSelectionKeepsTheNewestModeWithinTheSpan) {
    SampleHistory h;
    h.Append(At(-700, 9.0));     // before the ten minutes
    h.Append(At(-300, 5.0, 0));  // another mode
    h.Append(At(-200, 0.10));
    h.Append(At(-100, 0.40));
    h.Append(At(0, 0.20));
    const ChartSelection sel = SelectSpan(h, ChartSpan::TenMinutes);
    EXPECT_EQ(sel.mode, 1);
    EXPECT_EQ(sel.end, kNoon);
    EXPECT_EQ(sel.first, 1u) << "the walk stops at the first sample before the span";
    EXPECT_EQ(sel.figures.count, 3u);
    EXPECT_DOUBLE_EQ(sel.figures.minimum, 0.10);
    EXPECT_DOUBLE_EQ(sel.figures.maximum, 0.40);
    EXPECT_DOUBLE_EQ(sel.figures.last, 0.20);
}

// A day of polls in 200 columns: a one-poll spike keeps its height in its column, and two runs of
// alarm make two shaded periods.
TEST(ChartSteps, ColumnsKeepASpikeAndAlarmRunsBecomePeriods) {
    SampleHistory h;
    for (int i = -86'000; i <= 0; ++i) {
        const bool alarm = (i > -50'000 && i < -49'000) || i > -1000;
        h.Append(At(i, i == -40'000 ? 7.5 : 0.12, 1, alarm));
    }
    ChartLayout out;
    ChartWork w(out, ChartSpan::OneDay, 260, 300, ChartMetrics{7, 15}, kUtc);
    w.sel = SelectSpan(h, ChartSpan::OneDay);
    ScaleTheValues(w);
    PlaceThePlot(w);
    FillTheColumns(w, h);
    ASSERT_EQ(w.columns.size(), static_cast<std::size_t>(out.plot.width));
    double highest = 0;
    for (const ChartColumn& c : w.columns) highest = std::max(highest, c.high);
    EXPECT_DOUBLE_EQ(highest, 7.5 / out.divisor);
    ShadeTheAlarms(w);
    EXPECT_EQ(w.periods.size(), 2u);
    EXPECT_EQ(out.figures.alarmPeriods, 2u);
}

}  // namespace
}  // namespace pelmar::history
