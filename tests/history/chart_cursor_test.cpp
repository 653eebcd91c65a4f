// The cursor: the column under a pixel, a key's step, and what it reads there, as the chart
// and a screen reader show it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "device/mode_table.h"
#include "history/chart_cursor.h"
#include "history/chart_texts.h"

namespace pelmar::history {
namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

TEST(ChartCursor, TheColumnUnderAPixel) {
    const ChartRect plot{40, 20, 500, 300, Fill::Plot};
    // A plot at left 40 and 500 wide covers pixels 40 to 539, so the column is the pixel less 40:
    // 300 gives 260. Pixel 540 is already outside, and -1 stands for no column.
    const struct {
        int x, column;
    } cases[] = {{40, 0}, {41, 1}, {539, 499}, {540, -1}, {39, -1}, {-5, -1}, {300, 260}};
    for (const auto& c : cases) EXPECT_EQ(ColumnUnder(c.x, plot), c.column) << c.x;
    EXPECT_EQ(ColumnUnder(0, ChartRect{0, 0, 0, 0, Fill::Plot}), -1);
}

// A column of -1 going in means no cursor yet: a step right enters at 0, a step left at the last
// column, 499. Otherwise the sum is clamped to the plot, so 600 less 1 comes back to 499. Without
// width the answer is -1.
TEST(ChartCursor, AKeyStepsColumnByColumnWithinThePlot) {
    const struct {
        int column, by, width, moved;
    } cases[] = {
        {10, 1, 500, 11},
        {10, -1, 500, 9},
        {0, -1, 500, 0},
        {499, 1, 500, 499},
        {-1, 1, 500, 0},
        {-1, -1, 500, 499},
        {600, -1, 500, 499},
        {10, 50, 500, 60},
        {10, -2'000'000'000, 500, 0},
        {10, 2'000'000'000, 500, 499},
        {3, 1, 0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StepCursor(c.column, c.by, c.width), c.moved)
            << c.column << " by " << c.by << " of " << c.width;
    }
}

ColumnRange Column(std::size_t count, double low, double high, long long first, long long last) {
    ColumnRange c;
    c.count = count;
    c.low = low;
    c.high = high;
    c.firstTime = system_clock::time_point(seconds(first));
    c.lastTime = system_clock::time_point(seconds(last));
    return c;
}

TEST(ChartCursor, WhatItReadsInTheAxisUnit) {
    const FixedTimeZone zone(seconds(3600));
    const CursorUnit microSievert{1, kGammaUnits[0], 3};
    // The divisor applies only when the text is made: a stored 25'000 over 1000 reads 25.0.
    const CursorUnit milliSievert{1000, kGammaUnits[1], 3};
    const CursorUnit counts{1, kCountUnits[0], 1};
    const long long at = 1'798'210'923;  // 16:02:03 in this zone
    // Time and value each collapse to one figure when their ends are equal, independently: three
    // samples of 0.2 keep two times and one value.
    const struct {
        const char* what;
        ColumnRange column;
        CursorUnit unit;
        std::string text;
    } cases[] = {
        {"one sample", Column(1, 0.12, 0.12, at, at), microSievert, "16:02:03, 0.12 мкЗв/ч"},
        {"several", Column(144, 0.1, 0.15, at, at + 140), microSievert,
         "16:02:03–16:04:23, 0.10–0.15 мкЗв/ч"},
        {"several of one value", Column(3, 0.2, 0.2, at, at + 2), microSievert,
         "16:02:03–16:02:05, 0.20 мкЗв/ч"},
        {"two at one instant", Column(2, 0.1, 0.3, at, at), microSievert,
         "16:02:03, 0.10–0.30 мкЗв/ч"},
        {"in the axis' larger unit", Column(1, 25'000, 25'000, at, at), milliSievert,
         "16:02:03, 25.0 мЗв/ч"},
        {"whole counts", Column(2, 1234.4, 1500.6, at, at + 1), counts,
         "16:02:03–16:02:04, 1234–1501 1/мин"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CursorText(c.column, system_clock::time_point(), zone, c.unit), c.text) << c.what;
    }
    // An empty range has no times of its own, so the instant passed in supplies the clock. The
    // cases above pass the epoch there, and it shows in none of their texts.
    EXPECT_EQ(CursorText(ColumnRange(), system_clock::time_point(seconds(at)), zone, counts),
              std::string("16:02:03, ") + text::kNoData);
}

}  // namespace
}  // namespace pelmar::history
