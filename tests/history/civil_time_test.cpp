// The one calendar: civil dates either side of 1970, century leap rules, and an instant read in
// a fixed zone with its offset, as the record writes it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "history/civil_time.h"

namespace pelmar::history {
namespace {

using namespace std::chrono_literals;
using std::chrono::seconds;

struct CivilCase {
    std::int64_t seconds;
    LocalTime time;
};

TEST(CivilTime, DatesAndBackAgreeAcrossLeapRulesAndTheEpoch) {
    const CivilCase cases[] = {
        {0, {1970, 1, 1, 0, 0, 0}},
        {-1, {1969, 12, 31, 23, 59, 59}},
        {951'782'400, {2000, 2, 29, 0, 0, 0}},       // a leap day of a century year
        {4'107'542'399, {2100, 2, 28, 23, 59, 59}},  // 2100 is no leap year
        {1'798'213'278, {2026, 12, 25, 15, 41, 18}},
        {-62'135'596'800, {1, 1, 1, 0, 0, 0}},  // the calendar's first day
    };
    for (const CivilCase& c : cases) {
        const LocalTime t = CivilTimeOf(c.seconds);
        EXPECT_EQ(t.year, c.time.year) << c.seconds;
        EXPECT_EQ(t.month, c.time.month) << c.seconds;
        EXPECT_EQ(t.day, c.time.day) << c.seconds;
        EXPECT_EQ(t.hour, c.time.hour) << c.seconds;
        EXPECT_EQ(t.minute, c.time.minute) << c.seconds;
        EXPECT_EQ(t.second, c.time.second) << c.seconds;
        EXPECT_EQ(DaysFromCivil(c.time.year, c.time.month, c.time.day),
                  c.seconds / 86'400 - (c.seconds % 86'400 < 0 ? 1 : 0))
            << c.seconds;
    }
}

TEST(CivilTime, AnInstantInAZoneCarriesThatZonesOffset) {
    const std::chrono::system_clock::time_point noonUtc(
        seconds(1'715'947'200));  // 2024-05-17 12:00 UTC
    const struct {
        seconds offset;
        LocalTime time;
        int offsetMinutes;
    } cases[] = {
        {0h, {2024, 5, 17, 12, 0, 0}, 0},
        {3h, {2024, 5, 17, 15, 0, 0}, 180},
        {-12h, {2024, 5, 17, 0, 0, 0}, -720},
        {12h + 45min, {2024, 5, 18, 0, 45, 0}, 765},
    };
    for (const auto& c : cases) {
        const LocalInstant local = LocalInstantOf(noonUtc, FixedTimeZone(c.offset));
        EXPECT_EQ(local.utcOffsetMinutes, c.offsetMinutes);
        EXPECT_EQ(local.time.day, c.time.day) << c.offsetMinutes;
        EXPECT_EQ(local.time.hour, c.time.hour) << c.offsetMinutes;
        EXPECT_EQ(local.time.minute, c.time.minute) << c.offsetMinutes;
    }
}

}  // namespace
}  // namespace pelmar::history
