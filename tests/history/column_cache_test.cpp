// The columns kept from tick to tick: a spike and a break land where they should, the live
// end drops whole columns, and after every sample of random sessions the kept columns equal
// those made afresh from all the samples, as do the figures added up from them.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "device/modes.h"
#include "history/column_cache.h"
#include "history/record_reader.h"
#include "history/span_figures.h"

namespace pelmar::history {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::system_clock;

system_clock::time_point Start() {
    return system_clock::time_point(seconds(1'800'000'000));
}

Sample At(int ms, double value, int mode = MODE_GAMMA, bool alarm = false) {
    Sample s;
    s.time = Start() + milliseconds(ms);
    s.mode = mode;
    s.value = value;
    s.threshold = 0.3;
    s.alarm = alarm;
    return s;
}

ColumnGrid TenSecondColumns(int width) {
    return ColumnGrid::Of(MODE_GAMMA, seconds(10) * width, width);
}

TEST(ColumnCache, EachColumnHoldsTheRangeOfItsSamples) {
    ColumnCache cache(TenSecondColumns(3));
    // 1'800'000'000 s is a whole number of ten-second columns: column 0 starts at Start().
    const double values[] = {0.1, 0.1, 9.5, 0.1, 0.2, 0.1, 0.1, 0.1, 0.1, 0.1, 0.3, 0.2};
    for (int s = 0; s < 12; ++s) cache.Append(At(s * 1000, values[s], MODE_GAMMA, s == 2));
    EXPECT_EQ(cache.ColumnStart(0), Start() - seconds(10));
    EXPECT_EQ(cache[0].count, 0u);
    const ColumnRange& spike = cache[1];
    EXPECT_EQ(spike.count, 10u);
    EXPECT_EQ(spike.low, 0.1);
    EXPECT_EQ(spike.high, 9.5);
    EXPECT_EQ(spike.first, 0.1);
    EXPECT_EQ(spike.last, 0.1);
    EXPECT_TRUE(spike.breakBefore);
    EXPECT_TRUE(spike.alarm);
    EXPECT_EQ(spike.alarmFrom, Start() + seconds(2));
    EXPECT_EQ(spike.alarmTo, Start() + seconds(2));
    EXPECT_EQ(spike.covered, seconds(9));
    EXPECT_EQ(spike.inAlarm, seconds(1));
    const ColumnRange& last = cache[2];
    EXPECT_EQ(last.count, 2u);
    EXPECT_FALSE(last.breakBefore);
    EXPECT_EQ(last.low, 0.2);
    EXPECT_EQ(last.high, 0.3);
    EXPECT_EQ(last.covered, seconds(2));  // the interval from 9 s to 10 s ends here
}

TEST(ColumnCache, TheLiveEndDropsWholeColumnsFromTheLeft) {
    ColumnCache cache(TenSecondColumns(3));
    cache.Append(At(0, 1));
    cache.Append(At(10'000, 2));
    cache.Append(At(20'000, 3));
    EXPECT_EQ(cache[0].high, 1);
    cache.Append(At(30'000, 4));
    EXPECT_EQ(cache[0].high, 2);
    EXPECT_EQ(cache[1].high, 3);
    EXPECT_EQ(cache[2].high, 4);
    EXPECT_EQ(cache.ColumnStart(0), Start() + seconds(10));
    // Further than the whole width: every column goes.
    cache.Append(At(100'000, 5));
    EXPECT_EQ(cache[0].count, 0u);
    EXPECT_EQ(cache[1].count, 0u);
    EXPECT_EQ(cache[2].high, 5);
    EXPECT_TRUE(cache[2].breakBefore);
}

TEST(ColumnCache, OtherModesAndValuesNotFiniteBreakTheLineAndMoveTheEnd) {
    ColumnCache cache(TenSecondColumns(4));
    cache.Append(At(0, 1));
    cache.Append(At(1'000, 1));
    cache.Append(At(15'000, 60, MODE_SEARCH));
    cache.Append(At(16'000, std::numeric_limits<double>::quiet_NaN()));
    cache.Append(At(27'000, 1));
    EXPECT_EQ(cache[1].count, 2u);
    EXPECT_EQ(cache[2].count, 0u);  // the search mode's sample is not drawn
    EXPECT_EQ(cache[3].count, 1u);
    EXPECT_TRUE(cache[3].breakBefore);
    EXPECT_EQ(cache[3].covered, system_clock::duration::zero());
}

TEST(ColumnCache, AClockSetBackFillsAnEarlierColumnAndLeavesTheEnd) {
    ColumnCache cache(TenSecondColumns(3));
    cache.Append(At(25'000, 1));
    cache.Append(At(12'000, 7));
    cache.Append(At(-30'000, 9));  // before every column kept
    EXPECT_EQ(cache.ColumnStart(2), Start() + seconds(20));
    EXPECT_EQ(cache[1].high, 7);
    EXPECT_TRUE(cache[1].breakBefore);
    EXPECT_EQ(cache[0].count + cache[1].count + cache[2].count, 2u);
}

TEST(ColumnCache, TheGridOfASpan) {
    const ColumnGrid day = ColumnGrid::Of(MODE_GAMMA, std::chrono::hours(24), 600);
    EXPECT_EQ(day.columnLength, seconds(144));
    EXPECT_EQ(day.ColumnOf(system_clock::time_point(seconds(144 * 5))), 5);
    EXPECT_EQ(day.ColumnOf(system_clock::time_point(seconds(144 * 5 - 1))), 4);
    EXPECT_EQ(day.ColumnOf(system_clock::time_point(seconds(-1))), -1);
    EXPECT_EQ(day.ColumnOf(system_clock::time_point(seconds(-144))), -1);
    EXPECT_EQ(day.ColumnOf(system_clock::time_point(seconds(-145))), -2);
    const ColumnGrid none = ColumnGrid::Of(MODE_GAMMA, system_clock::duration::zero(), 0);
    EXPECT_EQ(none.width, 1);
    EXPECT_EQ(none.columnLength, system_clock::duration(1));
}

// A session with what a day brings: polls a second apart and some a little late, missed
// polls, the meter's mode changed, a value not finite, the alarm coming and going, and now and
// then the PC's clock set back or forward.
std::vector<Sample> RandomSession(std::mt19937& random, int count) {
    std::vector<Sample> samples;
    long long ms = 0;
    int mode = MODE_GAMMA;
    bool alarm = false;
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < count; ++i) {
        const double r = unit(random);
        ms += r < 0.80   ? 1000
              : r < 0.90 ? 300 + static_cast<int>(unit(random) * 2000)
              : r < 0.96 ? 3000 + static_cast<int>(unit(random) * 60'000)
              : r < 0.98 ? -static_cast<int>(unit(random) * 90'000)
                         : static_cast<int>(unit(random) * 900'000);
        if (unit(random) < 0.02) mode = mode == MODE_GAMMA ? MODE_SEARCH : MODE_GAMMA;
        if (unit(random) < 0.05) alarm = !alarm;
        Sample s = At(0, 0.1 + unit(random) * (unit(random) < 0.01 ? 100 : 1), mode, alarm);
        s.time = Start() + milliseconds(ms);
        if (unit(random) < 0.01) s.value = std::numeric_limits<double>::quiet_NaN();
        if (unit(random) < 0.01) s.threshold = std::numeric_limits<double>::quiet_NaN();
        samples.push_back(s);
    }
    return samples;
}

TEST(ColumnCache, EqualsTheColumnsMadeAfreshAfterEverySample) {
    const ColumnGrid grids[] = {
        ColumnGrid::Of(MODE_GAMMA, seconds(600), 600),   // a second a column
        ColumnGrid::Of(MODE_GAMMA, seconds(3600), 560),  // not a whole number of seconds
        ColumnGrid::Of(MODE_GAMMA, std::chrono::hours(24), 560),
        ColumnGrid::Of(MODE_SEARCH, seconds(70), 9),       // narrower than a poll's steps
        ColumnGrid::Of(MODE_GAMMA, milliseconds(500), 5),  // columns shorter than a poll
    };
    std::mt19937 random(20'270'104);
    for (const ColumnGrid& grid : grids) {
        for (int session = 0; session < 3; ++session) {
            const std::vector<Sample> samples = RandomSession(random, 1500);
            ColumnCache cache(grid);
            std::vector<Sample> seen;
            for (const Sample& s : samples) {
                cache.Append(s);
                seen.push_back(s);
                const long long end = cache.FirstColumn() + grid.width - 1;
                const std::vector<ColumnRange> fresh = RecomputeColumns(seen, grid, end);
                for (int i = 0; i < grid.width; ++i) {
                    ASSERT_TRUE(cache[i] == fresh[static_cast<std::size_t>(i)])
                        << "column " << i << " after sample " << seen.size() << ", width "
                        << grid.width;
                }
            }
        }
    }
}

TEST(ColumnCache, TheHistoryAndARecordGiveTheColumnsOfTheirSamples) {
    std::mt19937 random(7);
    std::vector<Sample> samples;
    // In time order, as the history is walked back from its newest sample by time.
    for (const Sample& s : RandomSession(random, 5000)) {
        if (samples.empty() || s.time > samples.back().time) samples.push_back(s);
    }
    SampleHistory history(3000);
    for (const Sample& s : samples) history.Append(s);
    const std::vector<Sample> kept(samples.end() - static_cast<long>(history.Size()),
                                   samples.end());
    RecordedSamples record;
    for (const Sample& s : kept) record.Append(s, {1, 2});
    for (const auto span : {seconds(600), seconds(3600), seconds(86'400)}) {
        const ColumnGrid grid = ColumnGrid::Of(MODE_GAMMA, span, 560);
        const long long end = grid.ColumnOf(kept.back().time);
        const std::vector<ColumnRange> fromHistory = RecomputeColumns(history, grid, end);
        const std::vector<ColumnRange> fromAll = RecomputeColumns(kept, grid, end);
        const std::vector<ColumnRange> fromRecord = RecomputeColumns(record, grid, end);
        std::size_t drawn = 0;
        for (std::size_t i = 0; i < fromAll.size(); ++i) {
            drawn += fromAll[i].count;
            // The first column's break may differ: the walk starts at the sample before it.
            ColumnRange a = fromHistory[i], b = fromAll[i], c = fromRecord[i];
            if (i == 0) a.breakBefore = c.breakBefore = b.breakBefore;
            EXPECT_TRUE(a == b) << "column " << i << " over " << span.count() << " s";
            EXPECT_TRUE(c == b) << "column " << i << " over " << span.count() << " s";
        }
        EXPECT_GT(drawn, 0u);
    }
}

TEST(ColumnCache, ItsFiguresAreThoseOfTheSpanItCovers) {
    std::mt19937 random(99);
    const std::vector<Sample> samples = RandomSession(random, 4000);
    for (const auto span : {seconds(600), seconds(3600)}) {
        ColumnCache cache(ColumnGrid::Of(MODE_GAMMA, span, 560));
        for (const Sample& s : samples) cache.Append(s);
        const int w = cache.Grid().width;
        const SpanFigures kept = FiguresOf(cache);
        const SpanFigures summed = FiguresOf(
            samples, MODE_GAMMA, cache.ColumnStart(0),
            cache.ColumnStart(w - 1) + cache.Grid().columnLength - system_clock::duration(1));
        EXPECT_GT(summed.count, 0u);
        EXPECT_EQ(kept.count, summed.count);
        EXPECT_EQ(kept.minimum, summed.minimum);
        EXPECT_EQ(kept.maximum, summed.maximum);
        EXPECT_NEAR(kept.mean, summed.mean, 1e-12 * std::fabs(summed.mean));
        EXPECT_NEAR(kept.dose, summed.dose, 1e-12 * std::fabs(summed.dose));
        EXPECT_EQ(kept.covered, summed.covered);
        EXPECT_EQ(kept.inAlarm, summed.inAlarm);
        EXPECT_TRUE(kept.hasDose);
    }
}

}  // namespace
}  // namespace pelmar::history
