// The meter's calendar: day counts, leap years, and the conversion its clock runs on.
#include "civil_time.h"

#include <gtest/gtest.h>

namespace metersim {
namespace {

// Converts calendar times to seconds and back, and checks which field values count as a valid date
// and time. Seconds run from 2000-01-01 00:00:00 and the year is held as an offset from 2000, so
// 24 means 2024. The first two tests rely on SecondsSince2000 and CivilFromSeconds undoing one
// another; the third tries IsValidCivilTime by itself.
TEST(CivilTime, ConvertsKnownInstants) {
    struct Case {
        CivilTime time;
        std::int64_t seconds;
    };
    // The last row needs 64 bits: 36525 days of 86400 seconds, less one, is 3155759999, past the
    // signed 32-bit limit of 2147483647.
    const Case cases[] = {
        {{0, 1, 1, 0, 0, 0}, 0},
        {{0, 1, 1, 0, 0, 1}, 1},
        {{0, 3, 1, 0, 0, 0}, 60 * 86400},  // 2000 is a leap year: Jan 31 + Feb 29
        {{1, 1, 1, 0, 0, 0}, 366 * 86400},
        {{24, 5, 17, 12, 30, 5}, 769264205},     // 2024-05-17 12:30:05
        {{99, 12, 31, 23, 59, 59}, 3155759999},  // the last second of 2099
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SecondsSince2000(c.time), c.seconds);
        const CivilTime back = CivilFromSeconds(c.seconds);
        // Going back to seconds checks the whole value at once; the field checks below then show
        // which part of a wrong conversion is off.
        EXPECT_EQ(SecondsSince2000(back), c.seconds);
        EXPECT_EQ(back.year, c.time.year);
        EXPECT_EQ(back.month, c.time.month);
        EXPECT_EQ(back.day, c.time.day);
        EXPECT_EQ(back.hour, c.time.hour);
        EXPECT_EQ(back.minute, c.time.minute);
        EXPECT_EQ(back.second, c.time.second);
    }
}

TEST(CivilTime, RollsOverMidnightAndMonthEnds) {
    // One second after 2023-02-28 23:59:59 is March 1, while the same step in leap year 2024 lands
    // on February 29.
    const CivilTime next = CivilFromSeconds(SecondsSince2000({23, 2, 28, 23, 59, 59}) + 1);
    EXPECT_EQ(next.month, 3);
    EXPECT_EQ(next.day, 1);
    EXPECT_EQ(next.hour, 0);
    const CivilTime leap = CivilFromSeconds(SecondsSince2000({24, 2, 28, 23, 59, 59}) + 1);
    EXPECT_EQ(leap.month, 2);
    EXPECT_EQ(leap.day, 29);
}

TEST(CivilTime, ValidatesEveryField) {
    struct Case {
        CivilTime time;
        bool valid;
    };
    // Limits are tried from both sides where it matters: year 99 passes and 100 fails, and second
    // 59 passes but 60 fails, so leap seconds are not accepted.
    const Case cases[] = {
        {{24, 2, 29, 0, 0, 0}, true},    {{23, 2, 29, 0, 0, 0}, false},
        {{0, 2, 29, 0, 0, 0}, true},     {{24, 4, 31, 0, 0, 0}, false},
        {{24, 13, 1, 0, 0, 0}, false},   {{24, 0, 1, 0, 0, 0}, false},
        {{24, 1, 0, 0, 0, 0}, false},    {{100, 1, 1, 0, 0, 0}, false},
        {{24, 1, 1, 24, 0, 0}, false},   {{24, 1, 1, 23, 60, 0}, false},
        {{24, 1, 1, 23, 59, 60}, false}, {{99, 12, 31, 23, 59, 59}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidCivilTime(c.time), c.valid)
            << c.time.year << '-' << c.time.month << '-' << c.time.day << ' ' << c.time.hour << ':'
            << c.time.minute << ':' << c.time.second;
    }
}

}  // namespace
}  // namespace metersim
