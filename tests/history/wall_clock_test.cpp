// The tick's place in the second and the time to the next one: each tick in a second of its
// own, at the place the first one took, away from the second's edges.
#include <gtest/gtest.h>

#include <chrono>

#include "history/wall_clock.h"

namespace pelmar::history {
namespace {

using std::chrono::milliseconds;
using std::chrono::system_clock;

system_clock::time_point At(long long sinceEpochMs) {
    return system_clock::time_point(milliseconds(sinceEpochMs));
}

TEST(WallClock, AFirstTickIsMovedAwayFromTheSecondsEdgesKeepingItsOrder) {
    const struct {
        long long sinceEpochMs;
        int phaseMs;
    } cases[] = {
        {1'715'940'000'000, 250},
        {1'715'940'000'001, 250},
        {1'715'940'000'400, 450},
        {1'715'940'000'500, 500},
        {1'715'940'000'999, 749},
        {-1, 749},  // 23:59:59.999 in 1969
        {-1000, 250},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TickPhaseOf(At(c.sinceEpochMs)), c.phaseMs) << c.sinceEpochMs;
}

TEST(WallClock, TheNextTickIsAtItsPlaceInTheNextSecond) {
    const struct {
        long long sinceEpochMs;
        int phaseMs;
        int delayMs;
    } cases[] = {
        {1'715'940'000'500, 500, 1000},  // on time
        {1'715'940'000'480, 500, 1020},  // early
        {1'715'940'000'520, 500, 980},   // late
        {1'715'940'000'000, 250, 1250},  // on the edge: still the next second
        {1'715'940'000'999, 749, 750},
        {1'715'940'000'999, 250, 251},  // very late: at once, yet in the next second
        {-1, 500, 501},                 // before 1970
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MsToNextTick(At(c.sinceEpochMs), c.phaseMs), c.delayMs) << c.sinceEpochMs;
    }
}

}  // namespace
}  // namespace pelmar::history
