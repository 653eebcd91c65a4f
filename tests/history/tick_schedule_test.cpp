// The refresh tick's place in the wall clock's second: taken from the first tick, kept away
// from the second's edges, and a timer message in the last tick's second is no tick.
#include <gtest/gtest.h>

#include <chrono>

#include "history/tick_schedule.h"

namespace pelmar::history {
namespace {

using std::chrono::milliseconds;
using std::chrono::system_clock;

system_clock::time_point At(long long sinceEpochMs) {
    return system_clock::time_point(milliseconds(sinceEpochMs));
}

constexpr long long kSecond = 1'715'940'000'000;  // 2024-05-17 10:00:00 UTC

TEST(TickSchedule, TheFirstTickSetsThePlaceKeptAwayFromTheEdgesInItsOrder) {
    const struct {
        long long sinceEpochMs;
        int nextInMs;  // to the place in the next second
    } cases[] = {
        {kSecond, 1250},        // on the edge: place 250
        {kSecond + 1, 1249},    // place 250
        {kSecond + 400, 1050},  // place 450
        {kSecond + 500, 1000},  // place 500: a second on
        {kSecond + 999, 750},   // place 749
        {-1, 750},              // 1969-12-31T23:59:59.999: place 749
        {-1000, 1250},          // 1969-12-31T23:59:59.000: place 250
    };
    for (const auto& c : cases) {
        TickSchedule schedule;
        const TickSchedule::Step step = schedule.At(At(c.sinceEpochMs));
        EXPECT_TRUE(step.due) << c.sinceEpochMs;
        EXPECT_EQ(step.nextInMs, c.nextInMs) << c.sinceEpochMs;
    }
}

// After a first tick at .500: where each later one came, whether it is a tick, and how long
// until the next.
TEST(TickSchedule, LaterTicksKeepThePlaceAndOneInTheLastTicksSecondIsNone) {
    const struct {
        const char* what;
        long long sinceEpochMs;
        bool due;
        int nextInMs;
    } cases[] = {
        {"on time", kSecond + 1500, true, 1000},
        {"early by 5% of its second", kSecond + 2450, true, 1050},
        {"late", kSecond + 3620, true, 880},
        {"very late: at once, still in the next second", kSecond + 4999, true, 501},
        {"early, yet in a second of its own", kSecond + 5300, true, 1200},
        {"a message in the last tick's second", kSecond + 5900, false, 600},
        {"on time after it", kSecond + 6500, true, 1000},
        {"the clock set back within the second", kSecond + 6200, false, 1300},
        {"the clock set back two seconds", kSecond + 4500, true, 1000},
        {"the clock set back an hour", kSecond - 3'600'000 + 500, true, 1000},
    };
    TickSchedule schedule;
    ASSERT_TRUE(schedule.At(At(kSecond + 500)).due);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TickSchedule::Step step = schedule.At(At(c.sinceEpochMs));
        EXPECT_EQ(step.due, c.due);
        EXPECT_EQ(step.nextInMs, c.nextInMs);
    }
}

}  // namespace
}  // namespace pelmar::history
