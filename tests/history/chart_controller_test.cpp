// The chart controller as a window drives it, over a surface that notes its paints: the
// quantity, zoom and pan within their limits, following and leaving the live end, the
// presets, the cursor and its texts, the log scale and what a span gave.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "device/modes.h"
#include "history/chart_controller.h"
#include "history/chart_texts.h"
#include "history/picture_name.h"

namespace pelmar::history {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;
using Clock = std::chrono::system_clock;

// 2024-05-17 12:00:00 UTC.
const Clock::time_point kNoon(seconds(1'715'947'200));
const FixedTimeZone kUtc(seconds(0));

class NotingSurface : public ChartSurface {
public:
    bool Showing() const override { return showing; }
    bool Measure(int& w, int& h, ChartMetrics& m) const override {
        w = width;
        h = height;
        m = ChartMetrics{7, 15};
        return true;
    }
    void Repaint() override { ++repaints; }
    void Describe(const std::string& s) override { summary = s; }

    bool showing = true;
    int width = 800, height = 400;
    int repaints = 0;
    std::string summary;
};

Sample At(int second, double value, int mode = MODE_GAMMA, bool alarm = false) {
    Sample s;
    s.time = kNoon + seconds(second);
    s.mode = mode;
    s.value = value;
    s.threshold = 0.30;
    s.background = 0.10;
    s.alarm = alarm;
    return s;
}

struct Rig {
    explicit Rig(std::size_t capacity = kHistoryCapacity) : stream(capacity) {}
    // One sample a second from `from` up to `to`, both included.
    void Feed(int from, int to, double value = 0.12, int mode = MODE_GAMMA) {
        for (int i = from; i <= to; ++i) stream.Take(At(i, value + (i % 5) * 0.001, mode));
    }
    // The mouse's x over the plot column that holds an instant.
    int XOf(Clock::time_point when) const { return chart.Layout().TimeX(when); }

    SampleStream stream;
    NotingSurface surface;
    ChartController chart{stream, surface, kUtc};
};

std::vector<std::string> TextsOf(const ChartLayout& c) {
    std::vector<std::string> out;
    for (const ChartText& t : c.texts) out.push_back(t.text);
    return out;
}

bool Ends(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The same primitives, in the same order.
void ExpectSameDrawing(const ChartLayout& kept, const ChartLayout& afresh) {
    ASSERT_EQ(kept.lines.size(), afresh.lines.size());
    for (std::size_t i = 0; i < kept.lines.size(); ++i) {
        const ChartLine& a = kept.lines[i];
        const ChartLine& b = afresh.lines[i];
        ASSERT_TRUE(a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.ink == b.ink)
            << "line " << i;
    }
    ASSERT_EQ(kept.rects.size(), afresh.rects.size());
    for (std::size_t i = 0; i < kept.rects.size(); ++i) {
        const ChartRect& a = kept.rects[i];
        const ChartRect& b = afresh.rects[i];
        ASSERT_TRUE(a.left == b.left && a.top == b.top && a.width == b.width &&
                    a.height == b.height && a.fill == b.fill)
            << "rect " << i;
    }
    EXPECT_EQ(TextsOf(kept), TextsOf(afresh));
    EXPECT_EQ(kept.summary, afresh.summary);
}

// Tick by tick the live chart keeps its columns; what it draws is what a layout made afresh
// from the history draws, through gaps, other modes, alarms, a clock set back and ticks
// missed while the window was hidden.
TEST(ChartController, KeptColumnsDrawWhatALayoutMadeAfreshDraws) {
    Rig rig;
    rig.chart.Open();
    int t = 0;
    for (int i = 0; i < 3000; ++i) {
        t += i % 97 == 0 ? 4 : 1;  // now and then a missed poll
        if (i == 2000) t -= 300;   // the clock set back five minutes
        const int mode = (i / 400) % 3 == 2 ? MODE_SEARCH : MODE_GAMMA;
        const bool alarm = i % 500 > 450;
        rig.surface.showing = i % 300 < 250;  // hidden for fifty ticks now and then
        rig.stream.Take(At(t, alarm ? 0.9 : 0.1 + (i % 11) * 0.01, mode, alarm));
        if (i % 250 != 249) continue;
        SCOPED_TRACE(i);
        rig.chart.Relayout();
        if (i == 999) rig.chart.SetSpan(ChartSpan::OneHour);
        if (i == 1999) rig.chart.SetLogScale(true);
        ChartRequest request;
        request.mode = rig.chart.Quantity();
        request.view = rig.chart.View();
        request.logScale = rig.chart.LogScale();
        ExpectSameDrawing(rig.chart.Layout(),
                          LayOutChart(rig.stream.History(), request, 800, 400, {7, 15}, kUtc));
    }
}

TEST(ChartController, OpensOnTheNewestModeAndDrawsOtherModesAsGaps) {
    Rig rig;
    rig.Feed(0, 99, 0.12, MODE_GAMMA);
    rig.Feed(100, 149, 700, MODE_SEARCH);
    rig.Feed(150, 199, 0.20, MODE_GAMMA);
    rig.Feed(200, 229, 900, MODE_SEARCH);
    rig.chart.Open();
    EXPECT_EQ(rig.chart.Quantity(), MODE_SEARCH);
    EXPECT_EQ(rig.chart.Layout().figures.count, 80u);
    EXPECT_STREQ(rig.chart.Layout().unit, "1/мин");

    rig.chart.SetQuantity(MODE_GAMMA);
    const ChartLayout& c = rig.chart.Layout();
    EXPECT_EQ(c.figures.count, 150u);
    EXPECT_STREQ(c.unit, "мкЗв/ч");
    EXPECT_NEAR(c.figures.maximum, 0.204, 1e-9) << "no search count on the gamma axis";
    // The line breaks over the search run: nothing joins the columns on either side of it.
    const int before = rig.XOf(kNoon + seconds(99));
    const int after = rig.XOf(kNoon + seconds(150));
    for (const ChartLine& l : c.lines) {
        if (l.ink != Ink::Reading) continue;
        EXPECT_FALSE(l.x1 <= before && l.x2 >= after) << l.x1 << "–" << l.x2;
    }
    // A new sample of the meter's mode leaves the chart on its own quantity, and the live end
    // moves on over a gap.
    rig.Feed(230, 230, 950, MODE_SEARCH);
    EXPECT_EQ(rig.chart.Quantity(), MODE_GAMMA);
    EXPECT_EQ(rig.chart.Layout().figures.count, 150u);
    EXPECT_EQ(rig.chart.View().end, kNoon + seconds(230));
}

// The instant under the mouse stays under it, to the pixel column, whichever way the wheel
// turns and wherever the mouse is.
TEST(ChartController, ZoomKeepsTheInstantUnderTheMouse) {
    const struct {
        double factor;
        double share;  // where the mouse is across the plot
    } cases[] = {{kZoomStepIn, 0.25}, {kZoomStepIn, 0.9}, {0.1, 0.5},
                 {kZoomStepOut, 0.3}, {2.0, 0.6},         {kZoomStepIn, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.factor) + " at " + std::to_string(c.share));
        Rig rig;
        rig.Feed(0, 6 * 3600);
        rig.chart.Open();
        rig.chart.SetSpan(ChartSpan::OneHour);
        rig.chart.DragBy(2 * rig.chart.Layout().plot.width);  // two hours back, clear of the ends
        ASSERT_FALSE(rig.chart.FollowsLive());
        const ChartRect plot = rig.chart.Layout().plot;
        const int x = plot.left + static_cast<int>(c.share * (plot.width - 1));
        const Clock::time_point under = rig.chart.Layout().TimeAt(x);
        const Clock::duration before = rig.chart.View().length;
        rig.chart.ZoomAt(c.factor, x);
        const double ratio = static_cast<double>(rig.chart.View().length.count()) /
                             static_cast<double>(before.count());
        EXPECT_NEAR(ratio, c.factor, 1e-6);
        EXPECT_NEAR(rig.chart.Layout().TimeX(under), x, 1);
    }
}

TEST(ChartController, ZoomStopsAtAMinuteAndAtTheLongerOfADayAndTheSamples) {
    const struct {
        const char* what;
        int seconds;  // of samples
        Clock::duration longest;
    } cases[] = {
        {"an hour of samples", 3600, hours(24)},
        {"two days of a record", 2 * 86'400, seconds(2 * 86'400)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig(static_cast<std::size_t>(c.seconds) + 1);
        rig.Feed(0, c.seconds);
        rig.chart.Open();
        for (int i = 0; i < 60; ++i) rig.chart.Key(ChartKey::ZoomIn);
        EXPECT_EQ(rig.chart.View().length, minutes(1));
        EXPECT_EQ(rig.chart.Layout().summary.rfind("График за 1 мин:", 0), 0u)
            << rig.chart.Layout().summary;
        for (int i = 0; i < 60; ++i) rig.chart.Key(ChartKey::ZoomOut);
        EXPECT_EQ(rig.chart.View().length, c.longest);
        EXPECT_TRUE(rig.chart.FollowsLive()) << "zoomed out whole, it ends at the newest";
        EXPECT_EQ(rig.chart.Layout().figures.count, static_cast<std::size_t>(c.seconds) + 1);
    }
}

TEST(ChartController, PanStaysWithinTheSamplesAndFollowsAgainAtTheLiveEnd) {
    Rig rig;
    rig.Feed(0, 3599);
    rig.chart.Open();
    ASSERT_TRUE(rig.chart.FollowsLive());
    const int plotWidth = rig.chart.Layout().plot.width;
    // A drag to the right shows earlier samples; far past the oldest, it stops there.
    rig.chart.DragBy(plotWidth / 2);
    EXPECT_FALSE(rig.chart.FollowsLive());
    EXPECT_NEAR(std::chrono::duration<double>(kNoon + seconds(3599) - rig.chart.View().end).count(),
                300, 1);
    rig.chart.DragBy(100 * plotWidth);
    EXPECT_EQ(rig.chart.View().Start(), kNoon);
    EXPECT_EQ(rig.chart.View().length, minutes(10));
    EXPECT_EQ(rig.chart.Layout().TimeX(kNoon), rig.chart.Layout().plot.left);
    // ← from there moves no further.
    const ViewWindow oldest = rig.chart.View();
    rig.chart.Key(ChartKey::PanEarlier);
    EXPECT_EQ(rig.chart.View(), oldest);
    // → by a tenth of the view each.
    rig.chart.Key(ChartKey::PanLater);
    EXPECT_EQ(rig.chart.View().Start(), kNoon + minutes(1));
    // A slow drag, a pixel at a time, leaves the live end from its first pixel on.
    rig.chart.Key(ChartKey::FollowLive);
    for (int i = 1; i <= 3; ++i) {
        rig.chart.DragBy(1);
        EXPECT_FALSE(rig.chart.FollowsLive()) << i;
        const auto moved = kNoon + seconds(3599) - rig.chart.View().end;
        EXPECT_NEAR(static_cast<double>(moved.count()),
                    static_cast<double>(PixelsToTime(rig.chart.View(), i, plotWidth).count()),
                    3.0);  // the clock's ticks, rounded once a pixel
    }
    // Dragged back past the newest, it follows the live end again.
    rig.chart.DragBy(-100 * plotWidth);
    EXPECT_TRUE(rig.chart.FollowsLive());
    EXPECT_EQ(rig.chart.View().end, kNoon + seconds(3599));
}

TEST(ChartController, ANewSampleMovesOnlyAViewThatFollows) {
    Rig rig;
    rig.Feed(0, 3599);
    rig.chart.Open();
    rig.chart.Key(ChartKey::PanEarlier);
    ASSERT_FALSE(rig.chart.FollowsLive());
    const ViewWindow panned = rig.chart.View();
    const ChartFigures figures = rig.chart.Layout().figures;
    const int repaints = rig.surface.repaints;
    rig.Feed(3600, 3609, 5.0);
    EXPECT_EQ(rig.chart.View(), panned);
    EXPECT_EQ(rig.surface.repaints, repaints) << "nothing shown changed";
    EXPECT_EQ(rig.chart.Layout().figures.count, figures.count);
    EXPECT_DOUBLE_EQ(rig.chart.Layout().figures.maximum, figures.maximum);
    // Home: back at the live end, which new samples move on again.
    EXPECT_TRUE(rig.chart.Key(ChartKey::FollowLive));
    EXPECT_TRUE(rig.chart.FollowsLive());
    EXPECT_EQ(rig.chart.View().end, kNoon + seconds(3609));
    EXPECT_NEAR(rig.chart.Layout().figures.maximum, 5.0, 0.005);
    rig.Feed(3610, 3610, 0.5);
    EXPECT_EQ(rig.chart.View().end, kNoon + seconds(3610));
    EXPECT_NEAR(rig.chart.Layout().figures.last, 0.5, 0.005);
}

// A session longer than the ring: the oldest samples go while the operator looks at them, and
// the view moves on with the oldest one kept rather than showing what is gone.
TEST(ChartController, TheRingDroppingTheViewedSamplesMovesTheView) {
    Rig rig(1200);
    rig.Feed(0, 1199);
    rig.chart.Open();
    rig.chart.DragBy(100 * rig.chart.Layout().plot.width);
    ASSERT_EQ(rig.chart.View().Start(), kNoon);
    rig.Feed(1200, 1259);
    EXPECT_FALSE(rig.chart.FollowsLive());
    EXPECT_EQ(rig.chart.View().Start(), kNoon + seconds(60));
    EXPECT_GE(rig.chart.Layout().figures.count, 600u);
    EXPECT_LE(rig.chart.Layout().figures.count, 603u);
    EXPECT_DOUBLE_EQ(rig.chart.Layout().figures.minimum, 0.12) << "the oldest kept is drawn";
}

TEST(ChartController, APresetSetsTheLengthAndFollowsAgain) {
    Rig rig;
    rig.Feed(0, 7199);
    rig.chart.Open();
    EXPECT_FALSE(rig.chart.SetSpan(ChartSpan::TenMinutes)) << "already shown";
    rig.chart.ZoomAt(0.5, rig.chart.Layout().plot.left + 10);
    ASSERT_FALSE(rig.chart.FollowsLive());
    EXPECT_TRUE(rig.chart.SetSpan(ChartSpan::TenMinutes)) << "the same preset resets a zoom";
    EXPECT_TRUE(rig.chart.FollowsLive());
    EXPECT_TRUE(rig.chart.SetSpan(ChartSpan::OneHour));
    EXPECT_EQ(rig.chart.Span(), ChartSpan::OneHour);
    EXPECT_EQ(rig.chart.View().length, hours(1));
    EXPECT_EQ(rig.chart.View().end, kNoon + seconds(7199));
    // The columns hold the hour and up to two columns more, as they fall on the clock's grid.
    EXPECT_GE(rig.chart.Layout().figures.count, 3600u);
    EXPECT_LE(rig.chart.Layout().figures.count, 3600u + 10u);
    EXPECT_EQ(rig.surface.summary.rfind("График за 1 ч:", 0), 0u) << rig.surface.summary;
    // A zoomed view names its own length.
    rig.chart.ZoomAt(0.75, -1);
    EXPECT_EQ(rig.surface.summary.rfind("График за 45 мин:", 0), 0u) << rig.surface.summary;
}

TEST(ChartController, TheCursorReadsTheColumnUnderTheMouse) {
    Rig rig;
    rig.Feed(0, 299);
    rig.stream.Take(At(300, 0.35));
    rig.chart.Open();
    const int x = rig.XOf(kNoon + seconds(300));
    rig.chart.PointAt(x, rig.chart.Layout().plot.top + 5);
    const ChartLayout& c = rig.chart.Layout();
    EXPECT_EQ(c.cursorText, "12:05:00, 0.35 мкЗв/ч");
    EXPECT_TRUE(Ends(rig.surface.summary, "; курсор: 12:05:00, 0.35 мкЗв/ч"))
        << rig.surface.summary;
    // The line over the plot's height and the text in its box, drawn as primitives.
    const auto line = std::find_if(c.lines.begin(), c.lines.end(),
                                   [](const ChartLine& l) { return l.ink == Ink::Cursor; });
    ASSERT_NE(line, c.lines.end());
    EXPECT_EQ(line->x1, x);
    EXPECT_EQ(line->y1, c.plot.top);
    EXPECT_EQ(line->y2, c.plot.top + c.plot.height - 1);
    const auto box = std::find_if(c.rects.begin(), c.rects.end(),
                                  [](const ChartRect& r) { return r.fill == Fill::CursorLabel; });
    ASSERT_NE(box, c.rects.end());
    const auto text = std::find_if(c.texts.begin(), c.texts.end(),
                                   [&](const ChartText& t) { return t.text == c.cursorText; });
    ASSERT_NE(text, c.texts.end());
    EXPECT_GE(text->x, box->left);
    EXPECT_LE(box->top + box->height, c.plot.top) << "above the plot, where no line runs";
    // Off the plot, or out of the area: no cursor.
    rig.chart.PointAt(x, c.plot.top + c.plot.height + 3);
    EXPECT_TRUE(rig.chart.Layout().cursorText.empty());
    rig.chart.PointAt(x, c.plot.top + 5);
    rig.chart.LeaveCursor();
    EXPECT_EQ(rig.chart.CursorColumn(), -1);
    EXPECT_TRUE(rig.chart.Layout().cursorText.empty());
    EXPECT_EQ(rig.surface.summary.find(text::kSummaryCursor), std::string::npos);
}

TEST(ChartController, ACursorOverSeveralSamplesReadsTheirRange) {
    Rig rig;
    for (int i = 0; i <= 86'399; ++i) rig.stream.Take(At(i, i == 43'200 ? 0.90 : 0.10));
    rig.chart.Open();
    rig.chart.SetSpan(ChartSpan::OneDay);
    const int x = rig.XOf(kNoon + seconds(43'200));
    rig.chart.PointAt(x, rig.chart.Layout().plot.top + 1);
    const std::string text = rig.chart.Layout().cursorText;
    // "HH:MM:SS–HH:MM:SS, 0.10–0.90 мкЗв/ч": the column's first and last sample, its range.
    EXPECT_TRUE(Ends(text, ", 0.10–0.90 мкЗв/ч")) << text;
    EXPECT_NE(text.find("–"), text.rfind("–")) << text;
    EXPECT_EQ(text.find("–"), 8u) << "a time with seconds, then the column's last" << text;
}

// Zoomed in to columns shorter than a poll, most columns hold no sample: where the line runs
// through one, the cursor reads the nearer sample; over a missed poll it reads none.
TEST(ChartController, ACursorBetweenTwoPollsReadsTheNearerOne) {
    Rig rig;
    for (int i = 0; i <= 100; ++i) rig.stream.Take(At(i, 0.10 + 0.01 * (i % 2)));
    for (int i = 110; i <= 200; ++i) rig.stream.Take(At(i, 0.20));
    rig.chart.Open();
    for (int i = 0; i < 40; ++i) rig.chart.Key(ChartKey::ZoomIn);
    rig.chart.Key(ChartKey::FollowLive);
    rig.chart.DragBy(rig.chart.Layout().plot.width);  // back a minute: 12:01:20 to 12:02:20
    ASSERT_EQ(rig.chart.View().length, minutes(1));
    const int y = rig.chart.Layout().plot.top + 1;
    const struct {
        double second;  // the instant under the mouse
        const char* text;
    } cases[] = {
        {100.0, "12:01:40, 0.10 мкЗв/ч"}, {99.3, "12:01:39, 0.11 мкЗв/ч"},
        {99.7, "12:01:40, 0.10 мкЗв/ч"},  {105.0, ", Нет данных"},
        {110.4, "12:01:50, 0.20 мкЗв/ч"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.second);
        const auto when = kNoon + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(k.second));
        rig.chart.PointAt(rig.chart.Layout().TimeX(when), y);
        EXPECT_TRUE(Ends(rig.chart.Layout().cursorText, k.text)) << rig.chart.Layout().cursorText;
    }
}

// Labels of seconds leave room between them at every short view.
TEST(ChartController, TimeLabelsOfSecondsDoNotTouch) {
    for (const int width : {400, 640, 800}) {
        for (const int length : {60, 100, 300, 600}) {
            SCOPED_TRACE(std::to_string(width) + " px, " + std::to_string(length) + " s");
            Rig rig;
            rig.surface.width = width;
            rig.Feed(0, 1200);
            rig.chart.Open();
            rig.chart.ZoomAt(static_cast<double>(length) / 600, -1);
            const ChartLayout& c = rig.chart.Layout();
            std::vector<const ChartText*> labels;
            for (const ChartText& t : c.texts) {
                if (t.align == Align::Centre && t.y > c.plot.top + c.plot.height)
                    labels.push_back(&t);
            }
            ASSERT_GE(labels.size(), 2u);
            for (std::size_t i = 1; i < labels.size(); ++i) {
                const int room = (static_cast<int>(labels[i]->text.size()) + 3) * 7;
                EXPECT_GE(labels[i]->x - labels[i - 1]->x, room)
                    << labels[i - 1]->text << " " << labels[i]->text;
            }
        }
    }
}

TEST(ChartController, TheKeysWalkTheCursorColumnByColumn) {
    Rig rig;
    rig.Feed(0, 599);
    rig.chart.Open();
    const int width = rig.chart.Layout().plot.width;
    EXPECT_TRUE(rig.chart.Key(ChartKey::CursorRight));
    EXPECT_EQ(rig.chart.CursorColumn(), 0) << "from none, a step right starts at the left";
    rig.chart.Key(ChartKey::CursorRight);
    EXPECT_EQ(rig.chart.CursorColumn(), 1);
    const std::string second = rig.chart.Layout().cursorText;
    EXPECT_FALSE(second.empty());
    EXPECT_TRUE(Ends(rig.surface.summary, second));
    rig.chart.Key(ChartKey::CursorLeft);
    rig.chart.Key(ChartKey::CursorLeft);
    EXPECT_EQ(rig.chart.CursorColumn(), 0) << "the left edge holds it";
    // A key-driven cursor stays when the mouse leaves; the mouse over the area takes it.
    rig.chart.LeaveCursor();
    EXPECT_EQ(rig.chart.CursorColumn(), 0);
    rig.chart.PointAt(rig.chart.Layout().plot.left + width - 1, rig.chart.Layout().plot.top + 1);
    EXPECT_EQ(rig.chart.CursorColumn(), width - 1);
    // The newest sample is in the last column: its text reads it.
    EXPECT_TRUE(Ends(rig.chart.Layout().cursorText, "12:09:59, 0.124 мкЗв/ч") ||
                Ends(rig.chart.Layout().cursorText, ", 0.12 мкЗв/ч"))
        << rig.chart.Layout().cursorText;
    rig.chart.LeaveCursor();
    EXPECT_EQ(rig.chart.CursorColumn(), -1);
    rig.chart.Key(ChartKey::CursorLeft);
    EXPECT_EQ(rig.chart.CursorColumn(), width - 1) << "from none, a step left starts at the right";
}

// At 25 µSv/h the linear axis puts a 0.30 threshold and a 0.1 background on its floor; in
// decades both stand clear of it and of each other.
TEST(ChartController, TheLogScaleShowsThresholdAndBackgroundAtAnyReading) {
    Rig rig;
    rig.Feed(0, 299, 0.10);
    rig.Feed(300, 599, 25.0);
    rig.chart.Open();
    const auto thresholdY = [](const ChartLayout& c) {
        for (const ChartLine& l : c.lines) {
            if (l.ink == Ink::Threshold) return l.y1;
        }
        return -1;
    };
    const ChartLayout linear = rig.chart.Layout();
    const int linearBottom = linear.plot.top + linear.plot.height - 1;
    EXPECT_LE(linearBottom - linear.ValueY(0.10), 2);
    EXPECT_LE(linearBottom - thresholdY(linear), 4);

    rig.chart.SetLogScale(true);
    EXPECT_TRUE(rig.chart.LogScale());
    const ChartLayout& c = rig.chart.Layout();
    const int bottom = c.plot.top + c.plot.height - 1;
    const std::vector<std::string> texts = TextsOf(c);
    for (const char* tick : {"0.01", "0.1", "1", "10", "100"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), tick), texts.end()) << tick;
    }
    const int decade = c.plot.height / (c.highDecade - c.lowDecade);
    const int threshold = thresholdY(c);
    ASSERT_GE(threshold, 0) << "the threshold is drawn";
    EXPECT_EQ(threshold, c.ValueY(0.30));
    EXPECT_GE(bottom - c.ValueY(0.10), decade - 1) << "the background a decade above the floor";
    EXPECT_GE(c.ValueY(0.10) - threshold, decade / 3);
    EXPECT_GE(threshold - c.ValueY(25.0), decade);
    EXPECT_GT(c.ValueY(25.0), c.plot.top);
    // The background's readings are drawn at their height, not on the floor.
    bool backgroundDrawn = false;
    for (const ChartLine& l : c.lines) {
        if (l.ink == Ink::Reading && std::abs(l.y1 - c.ValueY(0.10)) <= 1 && l.y1 < bottom - 5) {
            backgroundDrawn = true;
        }
    }
    EXPECT_TRUE(backgroundDrawn);
    rig.chart.SetLogScale(false);
    EXPECT_EQ(thresholdY(rig.chart.Layout()), thresholdY(linear));
}

TEST(ChartController, TheLogScaleNamesTheUnitOfADecadeInAnotherStep) {
    Rig rig;
    rig.Feed(0, 59, 0.5);
    rig.Feed(60, 119, 2500.0);
    rig.chart.Open();
    rig.chart.SetLogScale(true);
    const std::vector<std::string> texts = TextsOf(rig.chart.Layout());
    EXPECT_STREQ(rig.chart.Layout().unit, "мЗв/ч");
    for (const char* tick : {"0.1 мкЗв/ч", "1 мкЗв/ч", "100 мкЗв/ч", "1", "10"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), tick), texts.end()) << tick;
    }
}

// The dose and the time in alarm over a hand-worked table of samples: a rate of 3600 µSv/h
// gives 1 µSv a second; another mode or a missed poll between two samples leaves their
// interval out; the alarm at one end of an interval counts half of it.
TEST(ChartController, TheDoseAndTheTimeInAlarmOfTheViewByHand) {
    struct Row {
        int second;
        double value;
        int mode;
        bool alarm;
    };
    const struct {
        const char* what;
        std::vector<Row> rows;
        int quantity;
        double dose;           // µSv
        milliseconds inAlarm;  // of the quantity's intervals
        const char* text;      // the second line under the chart
    } cases[] = {
        {"steady",
         {{0, 3600, 1, false}, {1, 3600, 1, false}, {2, 3600, 1, false}},
         1,
         2.0,
         milliseconds(0),
         "Доза 2.00 мкЗв    Тревога 0 с"},
        {"trapezoids, a gap of mode, a missed poll, alarms",
         {{0, 3600, 1, false},
          {1, 7200, 1, false},  // 1.5
          {2, 3600, 1, false},  // 1.5
          {3, 50, 0, false},    // search: no interval 2→4
          {4, 3600, 1, false},
          {5, 3600, 1, false},   // 1.0
          {10, 3600, 1, false},  // five seconds: a missed poll
          {11, 3600, 1, true},   // 1.0, alarm 0.5 s
          {12, 3600, 1, true},   // 1.0, alarm 1 s
          {14, 3600, 1, true}},  // 2.0, alarm 2 s
         1,
         8.0,
         milliseconds(3500),
         "Доза 8.00 мкЗв    Тревога 4 с"},
        {"a count rate has no dose",
         {{0, 40, 0, true}, {1, 40, 0, true}, {2, 40, 0, false}, {3, 40, 0, false}},
         0,
         0,
         milliseconds(1500),
         "Тревога 2 с"},
        {"a large dose steps its unit",
         {{0, 3.6e6, 1, false}, {2, 3.6e6, 1, false}, {4, 3.6e6, 1, false}},
         1,
         4000,
         milliseconds(0),
         "Доза 4.00 мЗв    Тревога 0 с"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        for (const Row& r : c.rows) rig.stream.Take(At(r.second, r.value, r.mode, r.alarm));
        rig.chart.Open();
        rig.chart.SetQuantity(c.quantity);
        const ChartFigures& f = rig.chart.Layout().figures;
        EXPECT_EQ(f.hasDose, c.quantity == MODE_GAMMA);
        EXPECT_NEAR(f.dose, c.dose, 1e-9 * std::max(1.0, c.dose));
        EXPECT_EQ(std::chrono::duration_cast<milliseconds>(f.inAlarm), c.inAlarm);
        const std::vector<std::string> texts = TextsOf(rig.chart.Layout());
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end()) << c.text;
        EXPECT_NE(rig.surface.summary.find(c.quantity == MODE_GAMMA ? "; Доза " : "; Тревога "),
                  std::string::npos)
            << rig.surface.summary;
    }
}

// The figures are those of the part shown: panned back, the dose is that of the view.
TEST(ChartController, TheFiguresFollowThePartShown) {
    Rig rig;
    for (int i = 0; i < 1200; ++i) rig.stream.Take(At(i, i <= 601 ? 3600 : 7200));
    rig.chart.Open();
    EXPECT_NEAR(rig.chart.Layout().figures.dose, 1198.0, 5);  // ~599 s at 2 µSv a second
    rig.chart.DragBy(100 * rig.chart.Layout().plot.width);
    EXPECT_NEAR(rig.chart.Layout().figures.dose, 600.0, 1.5);
    EXPECT_DOUBLE_EQ(rig.chart.Layout().figures.maximum, 3.6);  // mSv/h
}

TEST(ChartController, AnEmptyHistoryThenTheFirstSampleChoosesTheQuantity) {
    Rig rig;
    rig.chart.Open();
    EXPECT_EQ(rig.surface.summary, "График: Нет данных");
    EXPECT_FALSE(rig.chart.Key(static_cast<ChartKey>(99)));
    rig.chart.ZoomAt(0.5, 100);
    rig.chart.DragBy(40);
    rig.stream.Take(At(0, 12, MODE_ALPHA));
    EXPECT_EQ(rig.chart.Quantity(), MODE_ALPHA);
    EXPECT_EQ(rig.chart.Layout().figures.count, 1u);
}

// What a window may pass on from a wild mouse or a broken driver leaves a view within its
// limits and a chart inside the window.
TEST(ChartController, WildInputKeepsTheViewWithinItsLimits) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        std::function<void(ChartController&)> act;
    } cases[] = {
        {"zoom by NaN", [&](ChartController& c) { c.ZoomAt(nan, 300); }},
        {"zoom by 0", [](ChartController& c) { c.ZoomAt(0, 300); }},
        {"zoom by -2", [](ChartController& c) { c.ZoomAt(-2, 300); }},
        {"zoom by infinity", [&](ChartController& c) { c.ZoomAt(inf, 300); }},
        {"zoom by 1e300 far off", [](ChartController& c) { c.ZoomAt(1e300, 1'000'000); }},
        {"zoom by 1e-300", [](ChartController& c) { c.ZoomAt(1e-300, -7); }},
        {"drag by the most", [](ChartController& c) { c.DragBy(INT_MAX); }},
        {"drag by the least", [](ChartController& c) { c.DragBy(INT_MIN); }},
        {"point far away", [](ChartController& c) { c.PointAt(INT_MIN, INT_MAX); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.Feed(0, 7199);
        rig.stream.Take(At(7200, nan));
        rig.chart.Open();
        rig.chart.Key(ChartKey::PanEarlier);
        c.act(rig.chart);
        const ViewWindow& v = rig.chart.View();
        EXPECT_GE(v.length, minutes(1));
        EXPECT_LE(v.length, hours(24));
        EXPECT_LE(v.end, kNoon + seconds(7200));
        EXPECT_TRUE(v.Start() >= kNoon || rig.chart.FollowsLive());
        const ChartLayout& layout = rig.chart.Layout();
        for (const ChartLine& l : layout.lines) {
            EXPECT_TRUE(l.x1 >= 0 && l.x2 < layout.width && l.y1 >= 0 && l.y2 < layout.height);
        }
        EXPECT_GT(layout.figures.count, 0u);
    }
}

// A week's record zoomed out whole: every sample in the chart, its days named on the axis.
TEST(ChartController, AWeekZoomedOutWholeShowsEverySampleAndItsDays) {
    constexpr int kWeek = 7 * 86'400;
    Rig rig(kWeek / 60 + 1);
    for (int i = 0; i <= kWeek; i += 60) rig.stream.Take(At(i, 0.12));
    rig.chart.Open();
    rig.chart.ZoomAt(1e6, -1);
    EXPECT_EQ(rig.chart.View().length, seconds(kWeek));
    EXPECT_TRUE(rig.chart.FollowsLive());
    EXPECT_EQ(rig.chart.Layout().figures.count, static_cast<std::size_t>(kWeek / 60 + 1));
    EXPECT_EQ(rig.surface.summary.rfind("График за 7 сут:", 0), 0u) << rig.surface.summary;
    const std::vector<std::string> texts = TextsOf(rig.chart.Layout());
    for (const char* day : {"18.05", "20.05", "22.05"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), day), texts.end()) << day;
    }
}

TEST(ChartController, LengthsAreNamedInTheirUnits) {
    const struct {
        std::chrono::system_clock::duration length;
        const char* text;
    } cases[] = {
        {seconds(0), "0 с"},         {seconds(59), "59 с"},
        {minutes(1), "1 мин"},       {seconds(450), "7 мин 30 с"},
        {hours(1), "1 ч"},           {minutes(75), "1 ч 15 мин"},
        {hours(24), "24 ч"},         {hours(47) + seconds(59 * 60 + 40), "48 ч"},
        {hours(48), "2 сут"},        {hours(76), "3 сут 4 ч"},
        {milliseconds(1500), "2 с"}, {-seconds(5), "0 с"},
    };
    for (const auto& c : cases) EXPECT_EQ(LengthText(c.length), c.text);
}

TEST(PictureName, FromTheLocalClock) {
    const struct {
        int offsetHours;
        int second;
        const char* name;
    } cases[] = {
        {0, 0, "pelmar-chart-2024-05-17-1200.png"},
        {3, 59, "pelmar-chart-2024-05-17-1500.png"},
        {12, 3600 * 2 + 61, "pelmar-chart-2024-05-18-0201.png"},
        {-13, -1, "pelmar-chart-2024-05-16-2259.png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PictureName(kNoon + seconds(c.second), FixedTimeZone(hours(c.offsetHours))),
                  c.name);
    }
}

}  // namespace
}  // namespace pelmar::history
