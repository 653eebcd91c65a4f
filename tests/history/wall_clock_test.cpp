// The tick's next time: always the middle of the wall clock's next second, so a timer that
// errs by less than half a second either way still lands each tick in a second of its own.
#include <gtest/gtest.h>

#include <chrono>

#include "history/wall_clock.h"

namespace pelmar::history {
namespace {

using std::chrono::milliseconds;
using std::chrono::system_clock;

TEST(WallClock, TheNextTickIsInTheMiddleOfTheNextSecond) {
    const struct {
        long long sinceEpochMs;
        int delayMs;
    } cases[] = {
        {1'715'940'000'000, 1500},  // on a second's edge
        {1'715'940'000'499, 1001},
        {1'715'940'000'500, 1000},  // on time
        {1'715'940'000'501, 999},
        {1'715'940'000'999, 501},  // the latest: still a second of its own
        {0, 1500},
        {-1, 501},  // before 1970: 1969-12-31T23:59:59.999
        {-1000, 1500},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MsToNextMidSecond(system_clock::time_point(milliseconds(c.sinceEpochMs))),
                  c.delayMs)
            << c.sinceEpochMs;
    }
}

}  // namespace
}  // namespace pelmar::history
