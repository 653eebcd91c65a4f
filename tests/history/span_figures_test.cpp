// What a span gave, against figures worked out by hand: the dose as trapezoids of the rate
// over the intervals that are not gaps, the alarm's time the same way, min, max and mean.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "device/modes.h"
#include "history/record_reader.h"
#include "history/span_figures.h"

namespace pelmar::history {
namespace {

using std::chrono::milliseconds;
using std::chrono::system_clock;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Point {
    int ms;  // after the start
    int mode;
    double value;
    bool alarm;
};

// A fixed instant, so the figures do not depend on when the tests run.
system_clock::time_point Start() {
    return system_clock::time_point(std::chrono::seconds(1'800'000'000));
}

// The samples keep the order of the points, even where the time goes backwards. The alarm is set
// from the point and not worked out from the threshold, so a row can have an alarmed sample at a
// rate of 0.
std::vector<Sample> SamplesOf(const std::vector<Point>& points) {
    std::vector<Sample> samples;
    for (const Point& p : points) {
        Sample s;
        s.time = Start() + milliseconds(p.ms);
        s.mode = p.mode;
        s.value = p.value;
        s.alarm = p.alarm;
        s.threshold = 5000;
        samples.push_back(s);
    }
    return samples;
}

constexpr int G = MODE_GAMMA;
constexpr int S = MODE_SEARCH;

// What a span gave, as the table states it: milliseconds for the times, мкЗв for the dose.
struct Expected {
    std::size_t count;
    // The mean is taken over samples, not over time: rates of 3600, 7200 and 3600 give 4800 even
    // when the first two share one instant.
    double minimum, maximum, mean, dose;
    int coveredMs, inAlarmMs;
};

struct Row {
    Row(const char* w, int m, std::vector<Point> p, std::pair<int, int> r, Expected e)
        : what(w), mode(m), points(std::move(p)), rangeMs(r), figures(e) {}
    const char* what;
    int mode;
    std::vector<Point> points;
    std::pair<int, int> rangeMs;
    Expected figures;
};

void ExpectFigures(const SpanFigures& f, const Expected& e, const std::string& what) {
    EXPECT_EQ(f.count, e.count) << what;
    // Minimum and maximum are copies of input values and must match exactly. The mean and the dose
    // come from sums, so they are allowed rounding.
    EXPECT_EQ(f.minimum, e.minimum) << what;
    EXPECT_EQ(f.maximum, e.maximum) << what;
    EXPECT_DOUBLE_EQ(f.mean, e.mean) << what;
    EXPECT_NEAR(f.dose, e.dose, 1e-12) << what;
    EXPECT_EQ(f.covered, milliseconds(e.coveredMs)) << what;
    EXPECT_EQ(f.inAlarm, milliseconds(e.inAlarmMs)) << what;
}

TEST(SpanFigures, AgainstAHandWorkedTable) {
    // At 3600 мкЗв/ч a second gives 1 мкЗв, which keeps the doses easy to check. An interval with
    // an alarm at one end counts half its length: in the first row 500 ms plus 1000 ms make 1500.
    // Only neighbours in the full sequence are joined, so two gamma samples 2 s apart with a
    // search sample between them give nothing, though 2 s is within the 2500 ms bound. The range
    // includes both ends, and the interval leading to its first sample counts, so a range of 1 s
    // can cover 2 s.
    const Row cases[] = {
        // (3600+3600)/2 + (3600+7200)/2 + (7200+0)/2 мкЗв/ч over a second each: 1 + 1.5 + 1.
        Row("rates a second apart", G,
            {{0, G, 3600, false},
             {1000, G, 3600, false},
             {2000, G, 7200, true},
             {3000, G, 0, true}},
            {0, 3000}, Expected{4, 0, 7200, 3600, 3.5, 3000, 1500}),
        Row("a missed poll is a gap", G,
            {{0, G, 3600, false},
             {1000, G, 3600, false},
             {4000, G, 3600, false},
             {5000, G, 3600, false}},
            {0, 5000}, Expected{4, 3600, 3600, 3600, 2, 2000, 0}),
        Row("the gap bound itself still joins", G, {{0, G, 3600, false}, {2500, G, 3600, true}},
            {0, 2500}, Expected{2, 3600, 3600, 3600, 2.5, 2500, 1250}),
        Row("a millisecond past it does not", G, {{0, G, 3600, false}, {2501, G, 3600, true}},
            {0, 2501}, Expected{2, 3600, 3600, 3600, 0, 0, 0}),
        Row("another mode between", G,
            {{0, G, 3600, false},
             {1000, S, 100, true},
             {2000, G, 3600, false},
             {3000, G, 3600, false}},
            {0, 3000}, Expected{3, 3600, 3600, 3600, 1, 1000, 0}),
        Row("a value not finite between", G,
            {{0, G, 3600, false},
             {1000, G, kNaN, true},
             {2000, G, 3600, false},
             {3000, G, 3600, false}},
            {0, 3000}, Expected{3, 3600, 3600, 3600, 1, 1000, 0}),
        Row("the clock set back", G,
            {{10000, G, 3600, false},
             {11000, G, 3600, false},
             {5000, G, 3600, false},
             {6000, G, 3600, false}},
            {0, 20000}, Expected{4, 3600, 3600, 3600, 2, 2000, 0}),
        Row("two polls at one instant", G,
            {{0, G, 3600, true}, {0, G, 7200, true}, {1000, G, 3600, true}}, {0, 1000},
            Expected{3, 3600, 7200, 4800, 1.5, 1000, 1000}),
        // The interval from 0 to 1 s ends inside the range, so it is the range's.
        Row("an interval belongs to the range of its end", G,
            {{0, G, 3600, true},
             {1000, G, 3600, true},
             {2000, G, 3600, true},
             {3000, G, 3600, true}},
            {1000, 2000}, Expected{2, 3600, 3600, 3600, 2, 2000, 2000}),
        Row("one alarmed poll among quiet ones", G,
            {{0, G, 1, false}, {1000, G, 1, true}, {2000, G, 1, false}}, {0, 2000},
            Expected{3, 1, 1, 1, 2.0 / 3600, 2000, 1000}),
        Row("a count rate has no dose, its alarm still counts", S,
            {{0, S, 60, true}, {1000, S, 120, true}, {2000, G, 3600, true}}, {0, 2000},
            Expected{2, 60, 120, 90, 0, 1000, 1000}),
        Row("no sample of the quantity", G, {{0, S, 60, true}, {1000, S, 60, true}}, {0, 1000},
            Expected{0, 0, 0, 0, 0, 0, 0}),
        Row("negative readings are averaged as they are", G,
            {{0, G, -3600, false}, {1000, G, 3600, false}}, {0, 1000},
            Expected{2, -3600, 3600, 0, 0, 1000, 0}),
    };
    for (const Row& c : cases) {
        const SpanFigures f =
            FiguresOf(SamplesOf(c.points), c.mode, Start() + milliseconds(c.rangeMs.first),
                      Start() + milliseconds(c.rangeMs.second));
        ExpectFigures(f, c.figures, c.what);
        // Whether there is a dose depends on the mode asked for, not on the samples: the row with
        // no gamma sample still has one, of zero.
        EXPECT_EQ(f.hasDose, c.mode == G) << c.what;
    }
}

TEST(SpanFigures, AnHourAtABackgroundGivesItsRateInDose) {
    std::vector<Point> points;
    // Both ends are included, so 3601 samples make the 3600 intervals of one second that fill the
    // hour.
    for (int s = 0; s <= 3600; ++s) points.push_back({s * 1000, G, 0.12, false});
    const SpanFigures f = FiguresOf(SamplesOf(points), G, Start(), Start() + std::chrono::hours(1));
    EXPECT_EQ(f.count, 3601u);
    // The dose is a sum of 3600 rounded terms, hence a tolerance and not equality.
    EXPECT_NEAR(f.dose, 0.12, 1e-12);
    EXPECT_EQ(f.covered, std::chrono::hours(1));
    EXPECT_EQ(f.inAlarm, system_clock::duration::zero());
}

TEST(SpanFigures, TheHistoryAndARecordGiveWhatTheirSamplesGive) {
    // More samples than the ring keeps, mode changes and a missed poll among them; the range
    // starts and ends inside.
    std::vector<Point> points;
    // Ten samples in every 97 are of the search mode, which breaks the joins on both sides of each
    // such stretch. The 3 s added after sample 250 put 4 s between it and the next, past the gap
    // bound.
    for (int s = 0; s < 400; ++s) {
        const int mode = s % 97 < 10 ? S : G;
        points.push_back(
            {s * 1000 + (s > 250 ? 3000 : 0), mode, 0.1 + (s % 13) * 0.05, s % 31 < 4});
    }
    const std::vector<Sample> samples = SamplesOf(points);
    SampleHistory history(300);
    for (const Sample& s : samples) history.Append(s);
    // The last 300 samples are what the ring still holds after 400 appends. The plain vector and
    // the record get the same ones, so all three start at sample 100 with nothing before it to
    // join.
    const std::vector<Sample> kept(samples.end() - 300, samples.end());
    RecordedSamples record;
    for (const Sample& s : kept) record.Append(s, {1, 2});
    // The second range begins at the oldest sample kept and runs past the newest, at 402 s. The
    // third holds just samples 250 and 251, at 250 s and 254 s, with the missed poll between them.
    for (const auto& range :
         {std::pair{150'000, 350'000}, std::pair{100'000, 500'000}, std::pair{249'500, 254'500}}) {
        const auto from = Start() + milliseconds(range.first);
        const auto to = Start() + milliseconds(range.second);
        const SpanFigures b = FiguresOf(kept, G, from, to);
        // Guards against a comparison of empty results, which would agree whatever the containers
        // did.
        EXPECT_GT(b.count, 0u) << range.first;
        // The durations lose nothing in whole milliseconds: the intervals are whole seconds, and a
        // half-alarmed one adds 500 ms.
        const Expected e{
            b.count,
            b.minimum,
            b.maximum,
            b.mean,
            b.dose,
            static_cast<int>(std::chrono::duration_cast<milliseconds>(b.covered).count()),
            static_cast<int>(std::chrono::duration_cast<milliseconds>(b.inAlarm).count())};
        ExpectFigures(FiguresOf(history, G, from, to), e, "history " + std::to_string(range.first));
        ExpectFigures(FiguresOf(record, G, from, to), e, "record " + std::to_string(range.first));
    }
}

}  // namespace
}  // namespace pelmar::history
