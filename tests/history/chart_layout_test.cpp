// The chart's layout, checked over the primitives a window draws: no sample lost at any
// span, the value axis in the mode's unit with round ticks, the time axis in local time,
// breaks, the threshold, the alarm's periods, the span's figures and the spoken summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "device/number_text.h"
#include "history/chart_layout.h"
#include "history/chart_texts.h"

namespace pelmar::history {
namespace {

using std::chrono::hours;
using std::chrono::seconds;
using Clock = std::chrono::system_clock;

// 2024-05-17 12:00:00 UTC.
const Clock::time_point kNoon(seconds(1'715'947'200));
const FixedTimeZone kUtc(seconds(0));
const FixedTimeZone kMoscow(hours(3));
const ChartMetrics kMetrics{7, 15};

// The second counts from kNoon and may be negative for an earlier sample. A threshold of 0 means
// none is set; the default of 0.30 lies above the usual 0.12 and so raises the value axis.
Sample Gamma(int second, double value, bool alarm = false, double threshold = 0.30) {
    Sample s;
    s.time = kNoon + seconds(second);
    s.mode = 1;
    s.value = value;
    s.threshold = threshold;
    s.alarm = alarm;
    return s;
}

// A steady reading once a second, the last at kNoon + seconds(count - 1).
SampleHistory Steady(int count, double value = 0.12, int mode = 1) {
    // A count of 0 returns an empty history, which the no-data test relies on.
    SampleHistory h;
    for (int i = 0; i < count; ++i) {
        // The reading wobbles over seven samples by 0 to 0.006, so a steady history still has a
        // minimum and a maximum that differ: 0.120 and 0.126 by default.
        Sample s = Gamma(i, value + (i % 7) * 0.001);
        s.mode = mode;
        h.Append(s);
    }
    return h;
}

ChartLayout Lay(const SampleHistory& h, ChartSpan span = ChartSpan::TenMinutes, int width = 800,
                int height = 400, const TimeZone& zone = kUtc) {
    return LayOutChart(h, span, width, height, kMetrics, zone);
}

std::vector<ChartLine> LinesOf(const ChartLayout& c, Ink ink) {
    std::vector<ChartLine> out;
    for (const ChartLine& l : c.lines) {
        if (l.ink == ink) out.push_back(l);
    }
    return out;
}

// The highest pixel row the reading reaches.
int TopOfReading(const ChartLayout& c) {
    // Rows grow downwards, so the highest point is the smallest y. With no reading line at all the
    // result is the chart's height, a row below the window.
    int top = c.height;
    for (const ChartLine& l : LinesOf(c, Ink::Reading)) top = std::min({top, l.y1, l.y2});
    return top;
}

// Any reading line that touches this column.
bool ReadingReaches(const ChartLayout& c, int x, int y) {
    for (const ChartLine& l : LinesOf(c, Ink::Reading)) {
        // Only a vertical stroke within the one column counts; a slanted line joining two columns
        // is passed over even if it crosses the pixel. The ends are ordered first because a stroke
        // may run either way.
        if (l.x1 == x && l.x2 == x && std::min(l.y1, l.y2) <= y && std::max(l.y1, l.y2) >= y) {
            return true;
        }
    }
    return false;
}

// Texts left of the plot: the value axis' labels, bottom to top.
std::vector<std::string> ValueLabels(const ChartLayout& c) {
    // Alignment and place are what tell these labels from the chart's other texts, so a change to
    // either in the layout empties this list. The order is the one the layout emitted, without
    // sorting.
    std::vector<std::string> out;
    for (const ChartText& t : c.texts) {
        if (t.align == Align::Right && t.x < c.plot.left) out.push_back(t.text);
    }
    return out;  // laid out from the bottom up
}

// Texts right below the plot: the time axis' labels, left to right.
std::vector<std::string> TimeLabels(const ChartLayout& c) {
    std::vector<std::string> out;
    for (const ChartText& t : c.texts) {
        // The lower bound keeps out anything centred in the bottom two text lines, 30 pixels with
        // kMetrics. The time labels must therefore stay between the plot's lower edge and that
        // strip.
        if (t.align == Align::Centre && t.y > c.plot.top + c.plot.height &&
            t.y < c.height - 2 * kMetrics.lineHeight) {
            out.push_back(t.text);
        }
    }
    return out;
}

// The whole text must match, so expected strings have to repeat the layout's spacing and units
// exactly.
bool HasText(const ChartLayout& c, const std::string& text) {
    return std::any_of(c.texts.begin(), c.texts.end(),
                       [&](const ChartText& t) { return t.text == text; });
}

// A day of 86'400 polls on fewer than 800 columns puts over 108 samples in each. Averaging or
// picking one sample per column would lose the single 5.0, so each column has to keep its
// extremes.
TEST(ChartLayout, ASpikeOfOnePollAmongADayShowsAtTheDaySpan) {
    constexpr int kSpike = 43'210;
    SampleHistory h;
    for (int i = 0; i < 86'400; ++i)
        h.Append(Gamma(i, i == kSpike ? 5.0 : 0.12 + (i % 13) * 0.001));
    // The history must hold the full day without dropping old samples, otherwise the spike could
    // be gone before the layout sees it.
    ASSERT_EQ(h.Size(), 86'400u);
    const ChartLayout c = Lay(h, ChartSpan::OneDay, 800, 400);
    ASSERT_LT(c.plot.width, 800);  // far more samples than columns
    // Expected pixels come from the layout's own TimeX and ValueY, so the test holds for whatever
    // margins the plot is given.
    const int x = c.TimeX(kNoon + seconds(kSpike));
    const int y = c.ValueY(5.0);
    EXPECT_TRUE(ReadingReaches(c, x, y)) << "column " << x << " row " << y;
    EXPECT_EQ(TopOfReading(c), y);
    EXPECT_DOUBLE_EQ(c.figures.maximum, 5.0);
    // The columns beside the spike's show the steady reading only.
    EXPECT_FALSE(ReadingReaches(c, x - 2, y));
    EXPECT_FALSE(ReadingReaches(c, x + 2, y));
}

// The counterpart of the spike: a column that kept only its maximum would pass the test above and
// still hide this 0.0 among readings of 1.0.
TEST(ChartLayout, ADipOfOnePollShowsToo) {
    SampleHistory h;
    for (int i = 0; i < 86'400; ++i) h.Append(Gamma(i, i == 500 ? 0.0 : 1.0, false, 0));
    const ChartLayout c = Lay(h, ChartSpan::OneDay);
    EXPECT_TRUE(ReadingReaches(c, c.TimeX(kNoon + seconds(500)), c.ValueY(0.0)));
}

// Gamma changes unit at 999.9, not at 1000: 999.8 stays in the smaller unit and 999.9 moves to the
// next. Counts keep their single unit however large they grow, and an unknown mode is still laid
// out.
TEST(ChartLayout, ValueAxisStepsItsUnitLikeTheReadout) {
    const struct {
        const char* what;
        int mode;
        double value;
        const char* unit;
    } cases[] = {
        {"gamma in microsievert", 1, 0.5, "мкЗв/ч"},
        {"gamma just below the step", 1, 999.8, "мкЗв/ч"},
        {"gamma at the step", 1, 999.9, "мЗв/ч"},
        {"gamma in millisievert", 1, 12'340, "мЗв/ч"},
        {"gamma in sievert", 1, 2'500'000, "Зв/ч"},
        {"dose in millisievert", 2, 5000, "мЗв"},
        {"search never steps", 0, 50'000, "1/мин"},
        {"beta never steps", 4, 50'000, "1/мин*см2"},
        {"a mode outside the table", 9, 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SampleHistory h;
        for (int i = 0; i < 10; ++i) {
            // No threshold here, because one above the readings would lift the top of the axis and
            // upset the bounds checked below.
            Sample s = Gamma(i, c.value, false, 0);
            s.mode = c.mode;
            h.Append(s);
        }
        const ChartLayout chart = Lay(h);
        EXPECT_STREQ(chart.unit, c.unit);
        EXPECT_TRUE(HasText(chart, c.unit));
        // Multiplying by the divisor brings the axis back to the stored unit. The top must reach
        // the reading but not pass about twice its value: for 12'340 it may lie between 12.34 and
        // 24.8 in the shown unit.
        EXPECT_LE(chart.axisHigh * chart.divisor, c.value * 2.01);
        EXPECT_GE(chart.axisHigh * chart.divisor, c.value);
    }
}

// The axis ends on the first round tick that takes in the maximum: 0.52 gives steps of 0.1 up to
// 0.6. A nearby threshold counts too, so 0.12 with 0.30 runs to 0.30. 1450 is labelled after its
// unit step, as 1.45 under a top of 1.5, and all zeros fall back to 0 to 1.
TEST(ChartLayout, ValueTicksAreRound) {
    const struct {
        double maximum;
        double threshold;
        std::vector<std::string> labels;
    } cases[] = {
        {0.52, 0, {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6"}},
        {0.12, 0.30, {"0.00", "0.05", "0.10", "0.15", "0.20", "0.25", "0.30"}},
        {7.3, 0, {"0", "2", "4", "6", "8"}},
        {1450, 0, {"0.0", "0.5", "1.0", "1.5"}},
        {0, 0, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maximum);
        SampleHistory h;
        h.Append(Gamma(0, 0, false, c.threshold));
        h.Append(Gamma(1, c.maximum, false, c.threshold));
        EXPECT_EQ(ValueLabels(Lay(h)), c.labels);
    }
}

TEST(ChartLayout, TimeAxisIsInLocalTimeOnRoundMinutes) {
    // Ten minutes ending at 12:07:29 UTC.
    const SampleHistory h = Steady(450);
    const ChartLayout utc = Lay(h, ChartSpan::TenMinutes, 800, 400, kUtc);
    const std::vector<std::string> expected = {"11:58", "11:59", "12:00", "12:01", "12:02",
                                               "12:03", "12:04", "12:05", "12:06", "12:07"};
    EXPECT_EQ(TimeLabels(utc), expected);
    const ChartLayout moscow = Lay(h, ChartSpan::TenMinutes, 800, 400, kMoscow);
    ASSERT_EQ(TimeLabels(moscow).size(), expected.size());
    EXPECT_EQ(TimeLabels(moscow).front(), "14:58");
    EXPECT_EQ(TimeLabels(moscow).back(), "15:07");
}

// Marks are multiples of the step, not offsets from the left edge. The span starting at 11:57:29
// has its first five-minute mark at 12:00, the hour starting at 11:07:29 has 11:10, and the day
// starting at 12:07:29 has its first two-hour mark at 14:00.
TEST(ChartLayout, TimeStepWidensWithTheSpanAndNarrowsWithTheWindow) {
    const struct {
        ChartSpan span;
        int width;
        std::string first, second;
    } cases[] = {
        {ChartSpan::TenMinutes, 800, "11:58", "11:59"},
        {ChartSpan::TenMinutes, 300, "12:00", "12:05"},
        {ChartSpan::OneHour, 800, "11:10", "11:15"},
        {ChartSpan::OneDay, 800, "14:00", "16:00"},
    };
    const SampleHistory h = Steady(450);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const std::vector<std::string> labels = TimeLabels(Lay(h, c.span, c.width, 400));
        ASSERT_GE(labels.size(), 2u);
        EXPECT_EQ(labels[0], c.first);
        EXPECT_EQ(labels[1], c.second);
    }
}

// A missed poll or a change of mode breaks the line; steady polls join it up.
TEST(ChartLayout, LineBreaksWhereModeChangedOrPollsWereMissing) {
    const struct {
        const char* what;
        int gapSeconds;    // time added after sample 100
        int otherModeRun;  // samples of another mode after sample 100
        bool joined;
    } cases[] = {
        {"steady", 0, 0, true},
        {"one late poll", 1, 0, true},
        {"three polls missed", 3, 0, false},
        {"two minutes missed", 120, 0, false},
        {"another mode in between", 0, 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SampleHistory h;
        int t = 0;
        for (int i = 0; i <= 100; ++i) h.Append(Gamma(t++, 0.12));
        for (int i = 0; i < c.otherModeRun; ++i) {
            Sample s = Gamma(t++, 1.5);
            s.mode = 2;
            h.Append(s);
        }
        // The clock already stands one second past the last sample, so the gap comes on top of the
        // normal interval: 1 leaves two seconds between polls and still joins, 3 leaves four and
        // breaks.
        t += c.gapSeconds;
        const Clock::time_point after = kNoon + seconds(t);
        for (int i = 0; i < 100; ++i) h.Append(Gamma(t++, 0.20));
        // Ten minutes: every sample in a column of its own.
        const ChartLayout chart = Lay(h);
        const int xBefore = chart.TimeX(kNoon + seconds(100));
        const int xAfter = chart.TimeX(after);
        ASSERT_LT(xBefore, xAfter);
        bool joined = false;
        // Joined means one line running exactly from the last sample before the gap to the first
        // after it. This works only while each sample has its own column, hence the ten-minute
        // span at full width.
        for (const ChartLine& l : LinesOf(chart, Ink::Reading)) {
            if (l.x1 == xBefore && l.x2 == xAfter) joined = true;
        }
        EXPECT_EQ(joined, c.joined);
        // The other mode's readings are never drawn against this one's axis.
        EXPECT_DOUBLE_EQ(chart.figures.maximum, 0.20);
    }
}

// A threshold of 0.30 over readings of 0.12 stretches the axis to show it, but 400 would flatten
// the readings to nothing, so it is left out and the scale stays theirs.
TEST(ChartLayout, ThresholdIsALineWhereItLiesOnTheScale) {
    const struct {
        const char* what;
        double threshold;
        bool shown;
    } cases[] = {
        {"above the readings", 0.30, true},
        {"among the readings", 0.10, true},
        {"far above the readings", 400, false},
        {"none", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SampleHistory h;
        for (int i = 0; i < 60; ++i) h.Append(Gamma(i, 0.12, false, c.threshold));
        const ChartLayout chart = Lay(h);
        const std::vector<ChartLine> lines = LinesOf(chart, Ink::Threshold);
        // The count has to be asserted before lines[0] is read, since two of the cases have no
        // line.
        ASSERT_EQ(lines.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(lines[0].y1, chart.ValueY(c.threshold));
            EXPECT_EQ(lines[0].y2, lines[0].y1);
            // The line covers the time of the samples that carried the threshold, first to last,
            // and not the whole width of the plot.
            EXPECT_EQ(lines[0].x1, chart.TimeX(kNoon));
            EXPECT_EQ(lines[0].x2, chart.TimeX(kNoon + seconds(59)));
        }
    }
}

// Each sample carries the threshold of its own moment, so the first thirty seconds keep their line
// at 0.30 after the setting has moved to 0.20.
TEST(ChartLayout, ThresholdChangedMidwayIsTwoLines) {
    SampleHistory h;
    for (int i = 0; i < 60; ++i) h.Append(Gamma(i, 0.12, false, i < 30 ? 0.30 : 0.20));
    const ChartLayout chart = Lay(h);
    const std::vector<ChartLine> lines = LinesOf(chart, Ink::Threshold);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].y1, chart.ValueY(0.30));
    EXPECT_EQ(lines[1].y1, chart.ValueY(0.20));
}

TEST(ChartLayout, AlarmPeriodsAreShadedAndSpoken) {
    SampleHistory h;
    for (int i = 0; i < 300; ++i) {
        // Samples 60 to 89 and 200 to 210 are in alarm. A period ends at its last alarm sample,
        // not at the first quiet one, which is why the expected ends are 89 and 210.
        const bool alarm = (i >= 60 && i < 90) || (i >= 200 && i <= 210);
        h.Append(Gamma(i, alarm ? 0.5 : 0.12, alarm));
    }
    const ChartLayout chart = Lay(h, ChartSpan::TenMinutes, 800, 400, kMoscow);
    std::vector<ChartRect> shaded;
    for (const ChartRect& r : chart.rects) {
        if (r.fill == Fill::Alarm) shaded.push_back(r);
    }
    ASSERT_EQ(shaded.size(), 2u);
    EXPECT_EQ(shaded[0].left, chart.TimeX(kNoon + seconds(60)));
    // Left plus width is one past the rectangle, so the last shaded column is one less. A period
    // of a single sample must still be one column wide by this rule.
    EXPECT_EQ(shaded[0].left + shaded[0].width - 1, chart.TimeX(kNoon + seconds(89)));
    EXPECT_EQ(shaded[1].left, chart.TimeX(kNoon + seconds(200)));
    EXPECT_EQ(shaded[0].top, chart.plot.top);
    EXPECT_EQ(shaded[0].height, chart.plot.height);
    EXPECT_EQ(chart.figures.alarmPeriods, 2u);
    // The spoken times are local: second 60 is 12:01:00 UTC and reads 15:01:00 in the zone of
    // three hours.
    EXPECT_NE(chart.summary.find("15:01:00–15:01:29, 15:03:20–15:03:30"), std::string::npos)
        << chart.summary;
}

TEST(ChartLayout, FiguresAreTheSpansOnlyInTheAxisUnit) {
    SampleHistory h;
    // An hour ago a high reading, outside the ten minutes.
    h.Append(Gamma(-3600, 9000));
    // Stored readings of 1000 to 4000 appear as 1.0 to 4.0, since the figures are already divided
    // into the axis unit. The mean is (1 + 2 + 3 + 4) / 4 = 2.5, and the 9000 from an hour ago
    // enters none of them.
    for (int i = 0; i < 4; ++i) h.Append(Gamma(i, 1000 + 1000 * i));  // 1000..4000 µSv/h
    const ChartLayout chart = Lay(h);
    EXPECT_STREQ(chart.unit, "мЗв/ч");
    EXPECT_EQ(chart.figures.count, 4u);
    EXPECT_DOUBLE_EQ(chart.figures.minimum, 1.0);
    EXPECT_DOUBLE_EQ(chart.figures.maximum, 4.0);
    EXPECT_DOUBLE_EQ(chart.figures.mean, 2.5);
    EXPECT_DOUBLE_EQ(chart.figures.last, 4.0);
    EXPECT_TRUE(HasText(chart, "Минимум 1.00 мЗв/ч    Максимум 4.00 мЗв/ч    Среднее 2.50 мЗв/ч"));
    // Three one-second intervals at 1.5, 2.5 and 3.5 mSv/h: 7500 µSv/h times 1/3600 h.
    EXPECT_TRUE(HasText(chart, "Доза 2.08 мкЗв    Тревога 0 с"));
    // The summary carries the same figures as the two text rows, but with commas and semicolons
    // for the gaps, and adds the span, the last value and the alarm periods.
    EXPECT_EQ(chart.summary,
              "График за 10 мин: последнее значение 4.00 мЗв/ч; Минимум 1.00 мЗв/ч, Максимум "
              "4.00 мЗв/ч, Среднее 2.50 мЗв/ч; периоды тревоги: нет; Доза 2.08 мкЗв; Тревога 0 с");
    // The whole history again at a day's span.
    EXPECT_DOUBLE_EQ(Lay(h, ChartSpan::OneDay).figures.maximum, 9.0);
}

TEST(ChartLayout, CountsShowWhole) {
    SampleHistory h;
    for (int i = 0; i < 3; ++i) {
        // The readings are 750.4, 751.4 and 752.4, with a mean of 751.4. Rounding happens only in
        // the text, which shows 750, 752 and 751.
        Sample s = Gamma(i, 750.4 + i, false, 900);
        s.mode = 0;
        h.Append(s);
    }
    EXPECT_TRUE(HasText(Lay(h), "Минимум 750 1/мин    Максимум 752 1/мин    Среднее 751 1/мин"));
}

// Lack of samples and lack of room end the same way: the no-data text, no reading line and a short
// summary. Zero and negative sizes must come through without a failure, as the layout receives
// them unchecked from Lay.
TEST(ChartLayout, AnEmptyHistoryOrATinyWindowSaysSo) {
    const struct {
        const char* what;
        int samples;
        int width, height;
    } cases[] = {{"no samples", 0, 800, 400},
                 {"too low", 10, 800, 40},
                 {"nothing", 10, 0, 0},
                 {"negative", 10, -5, -5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ChartLayout chart = Lay(Steady(c.samples), ChartSpan::TenMinutes, c.width, c.height);
        EXPECT_TRUE(HasText(chart, text::kNoData));
        EXPECT_TRUE(LinesOf(chart, Ink::Reading).empty());
        EXPECT_EQ(chart.summary, "График: Нет данных");
    }
}

// Every primitive stays inside the window, whatever the readings.
TEST(ChartLayout, PrimitivesStayInsideTheWindow) {
    const double values[] = {0, -5, 1e-9, 0.12, 999.9, 3e9, -3e9, 1e300};
    for (double value : values) {
        SCOPED_TRACE(value);
        SampleHistory h;
        // Alternating with 0 gives the scale both ends to cover, and the threshold takes the same
        // extreme value. Every third sample in alarm makes many one-sample periods, so the shading
        // is tried at the plot's edges as well.
        for (int i = 0; i < 700; ++i) h.Append(Gamma(i, i % 2 ? value : 0, i % 3 == 0, value));
        const ChartLayout c = Lay(h, ChartSpan::TenMinutes, 640, 300);
        // The first rectangle clears the whole chart, so a painter leaves nothing old behind.
        ASSERT_FALSE(c.rects.empty());
        EXPECT_EQ(c.rects[0].fill, Fill::Background);
        EXPECT_EQ(c.rects[0].width, 640);
        EXPECT_EQ(c.rects[0].height, 300);
        for (const ChartLine& l : c.lines) {
            // A line's ends are pixels and must stay below the size, whereas a rectangle's left
            // plus width is exclusive and may equal it. At 1e300 or -3e9 a row has to be limited
            // before it becomes an int.
            for (int x : {l.x1, l.x2}) EXPECT_TRUE(x >= 0 && x < 640) << x;
            for (int y : {l.y1, l.y2}) EXPECT_TRUE(y >= 0 && y < 300) << y;
        }
        for (const ChartRect& r : c.rects) {
            EXPECT_GE(r.left, 0);
            EXPECT_LE(r.left + r.width, 640);
            EXPECT_GE(r.top, 0);
            EXPECT_LE(r.top + r.height, 300);
        }
        // The number of ticks must stay bounded whatever the scale; a fixed step would give an
        // endless column of labels at 3e9.
        EXPECT_LT(ValueLabels(c).size(), 40u);
    }
}

// A clock set back leaves samples whose times lie after the newest: they are not drawn.
TEST(ChartLayout, AClockSetBackDrawsOnlyTheSpanBeforeTheNewest) {
    // Newest means the last one appended, not the one with the latest time. The span ends at
    // second 99, so the hundred samples of 5.0 an hour ahead fall outside it and touch neither the
    // count nor the maximum.
    SampleHistory h;
    for (int i = 0; i < 100; ++i) h.Append(Gamma(3600 + i, 5.0));
    for (int i = 0; i < 100; ++i) h.Append(Gamma(i, 0.12));
    const ChartLayout chart = Lay(h);
    EXPECT_EQ(chart.figures.count, 100u);
    EXPECT_DOUBLE_EQ(chart.figures.maximum, 0.12);
}

// Update returns true when it laid the chart out and false when the stored layout still holds.
// Each call differs from the one before in at most one thing, so a true points to a single cause:
// a new sample, the span, the width, the height or the metrics.
TEST(ChartView, LaysOutAgainOnlyWhenSomethingShownChanged) {
    SampleHistory h = Steady(10);
    ChartView view;
    EXPECT_TRUE(view.Update(h, ChartSpan::TenMinutes, 800, 400, kMetrics, kUtc));
    EXPECT_FALSE(view.Update(h, ChartSpan::TenMinutes, 800, 400, kMetrics, kUtc));
    h.Append(Gamma(10, 0.3));
    EXPECT_TRUE(view.Update(h, ChartSpan::TenMinutes, 800, 400, kMetrics, kUtc));
    // Layout hands out the result of the latest Update, so it has to be read after that call to
    // show the new sample.
    EXPECT_DOUBLE_EQ(view.Layout().figures.last, 0.3);
    EXPECT_FALSE(view.Update(h, ChartSpan::TenMinutes, 800, 400, kMetrics, kUtc));
    EXPECT_TRUE(view.Update(h, ChartSpan::OneHour, 800, 400, kMetrics, kUtc));
    EXPECT_TRUE(view.Update(h, ChartSpan::OneHour, 801, 400, kMetrics, kUtc));
    EXPECT_TRUE(view.Update(h, ChartSpan::OneHour, 801, 401, kMetrics, kUtc));
    EXPECT_TRUE(view.Update(h, ChartSpan::OneHour, 801, 401, ChartMetrics{8, 15}, kUtc));
    EXPECT_FALSE(view.Update(h, ChartSpan::OneHour, 801, 401, ChartMetrics{8, 15}, kUtc));
}

// Hours wrap at midnight both ways: noon plus 12 reads 00:00, and noon less 13 reads 23:00 of the
// day before. One second before noon must read 11:59:59.
TEST(ClockText, LocalHoursAndMinutesOfAnInstant) {
    const struct {
        int offsetHours;
        int second;
        bool withSeconds;
        const char* text;
    } cases[] = {{0, 0, false, "12:00"},   {3, 0, false, "15:00"},    {12, 0, false, "00:00"},
                 {-13, 0, false, "23:00"}, {0, 59, true, "12:00:59"}, {0, -1, true, "11:59:59"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ClockText(kNoon + seconds(c.second), FixedTimeZone(hours(c.offsetHours)),
                            c.withSeconds),
                  c.text);
    }
}

// The offset depends on the machine running the test, so only a bound can be checked: 14 hours, or
// 50'400 seconds, either side of UTC.
TEST(SystemTimeZone, OffsetIsWithinADay) {
    const auto offset = SystemTimeZone().OffsetAt(kNoon);
    EXPECT_LE(std::abs(offset.count()), 14 * 3600);
}

}  // namespace
}  // namespace pelmar::history
