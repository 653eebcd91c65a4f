// The log axis: the decades it spans for a span's values, the floor under them, the row of a
// value (zero and below on the floor) and the decade ticks in the unit steps of the readout.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "device/modes.h"
#include "history/log_scale.h"

namespace pelmar::history {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(LogScale, TheDecadesThatHoldTheValues) {
    const struct {
        const char* what;
        std::vector<double> values;
        double floor;
        int low, high;
    } cases[] = {
        {"a background, the threshold and a reading far above", {0.1, 0.3, 25'000}, 0.01, -2, 5},
        {"readings near the background", {0.12, 0.3, 0.15}, 0.01, -2, 0},
        {"the least has room below it", {1, 10}, 0.01, -1, 1},
        {"one value at a decade", {1000}, 0.01, 2, 3},
        {"values under the floor sit on it", {0.001, 0.05}, 0.01, -2, -1},
        {"zero, negatives and non-finite are left out", {0, -5, kNaN, kInf, 0.5, 2}, 0.01, -1, 1},
        {"nothing positive: the floor's decade", {0, -5, kNaN}, 0.01, -2, -1},
        {"no values at all", {}, 1, 0, 1},
        {"a count's floor", {0.5, 3}, 1, 0, 1},
        {"too many decades: the top ones", {1e-5, 1e20}, 1e-9, 20 - kMostDecades, 20},
        {"a saturated double",
         {std::numeric_limits<double>::max(), 1},
         0.01,
         300 - kMostDecades,
         300},
        {"a floor that is not positive", {0.5}, 0, -1, 0},
    };
    for (const auto& c : cases) {
        const LogScale scale = ScaleLog(c.values, c.floor, 0, 100);
        EXPECT_EQ(scale.lowDecade, c.low) << c.what;
        EXPECT_EQ(scale.highDecade, c.high) << c.what;
    }
}

TEST(LogScale, TheRowOfAValue) {
    LogScale scale;
    scale.lowDecade = -1;
    scale.highDecade = 1;
    scale.top = 10;
    scale.bottom = 210;
    const struct {
        double value;
        int y;
    } cases[] = {
        {0.1, 210},  {1, 110}, {10, 10},  {std::sqrt(10.0), 60}, {0.3, 162}, {100, 10}, {kInf, 10},
        {0.01, 210}, {0, 210}, {-3, 210}, {kNaN, 210},
    };
    for (const auto& c : cases) EXPECT_EQ(scale.Y(c.value), c.y) << c.value;
}

TEST(LogScale, TheThresholdAndBackgroundStayApartAtAnyReading) {
    // A 0.1 background and the 0.3 threshold apart from each other and from the frame, under
    // readings from 0.2 up to a million times more.
    for (double reading = 0.2; reading < 1e6; reading *= 7) {
        const LogScale scale = ScaleLog({0.1, 0.3, reading}, 0.01, 0, 300);
        EXPECT_LT(scale.Y(0.1), scale.bottom - 10) << reading;
        EXPECT_GT(scale.Y(0.1) - scale.Y(0.3), 10) << reading;
        EXPECT_GT(scale.Y(0.3), scale.top) << reading;
        if (reading > 0.6) {
            EXPECT_LT(scale.Y(reading), scale.Y(0.3)) << reading;
        }
    }
}

TEST(LogScale, TheFloorOfEachMode) {
    EXPECT_EQ(LogFloorOf(MODE_GAMMA), 0.01);
    EXPECT_EQ(LogFloorOf(MODE_DOSE), 0.01);
    EXPECT_EQ(LogFloorOf(MODE_SEARCH), 1);
    EXPECT_EQ(LogFloorOf(MODE_ALPHA), 1);
    EXPECT_EQ(LogFloorOf(MODE_BETA), 1);
    EXPECT_EQ(LogFloorOf(17), 1);
}

TEST(LogScale, DecadeTicksInTheReadoutsUnitSteps) {
    const struct {
        const char* what;
        int low, high;
        std::size_t unitCount;
        std::vector<std::string> texts;
        std::vector<int> steps;
    } cases[] = {
        {"a dose rate into its milli- unit",
         -1,
         4,
         3,
         {"0.1", "1", "10", "100", "1", "10"},
         {0, 0, 0, 0, 1, 1}},
        {"and on to the whole unit", 5, 7, 3, {"100", "1", "10"}, {1, 2, 2}},
        {"hundredths", -2, -1, 3, {"0.01", "0.1"}, {0, 0}},
        {"a count is never stepped",
         0,
         5,
         1,
         {"1", "10", "100", "1000", "10000", "100000"},
         {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        LogScale scale;
        scale.lowDecade = c.low;
        scale.highDecade = c.high;
        scale.top = 0;
        scale.bottom = 100 * (c.high - c.low);
        const std::vector<LogTick> ticks = DecadeTicks(scale, c.unitCount);
        ASSERT_EQ(ticks.size(), c.texts.size()) << c.what;
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_EQ(ticks[i].text, c.texts[i]) << c.what << " " << i;
            EXPECT_EQ(ticks[i].step, c.steps[i]) << c.what << " " << i;
            EXPECT_DOUBLE_EQ(ticks[i].value, std::pow(10.0, c.low + static_cast<int>(i))) << c.what;
            EXPECT_EQ(ticks[i].y, scale.bottom - 100 * static_cast<int>(i)) << c.what << " " << i;
        }
    }
}

}  // namespace
}  // namespace pelmar::history
