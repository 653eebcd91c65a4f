// The one calendar of the program: instants to civil dates and back (the proleptic Gregorian
// calendar), and an instant as local time in a zone, for the record, the payloads and the chart.
#pragma once

#include <chrono>
#include <cstdint>

#include "history/time_zone.h"

namespace pelmar::history {

struct LocalTime {
    int year;   // full year, e.g. 2024
    int month;  // 1..12
    int day;    // 1..31
    int hour;   // 0..23
    int minute;
    int second;
};

// Days since 1970-01-01 of a civil date, and back; before 1970 is negative.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day);
// Seconds since 1970-01-01 00:00 read as a date and a time of day, floored.
LocalTime CivilTimeOf(std::int64_t seconds);

// An instant as local time in a zone (the PC's unless one is given), with that zone's offset
// from UTC at the instant.
struct LocalInstant {
    LocalTime time;
    int utcOffsetMinutes = 0;
};
LocalInstant LocalInstantOf(std::chrono::system_clock::time_point instant,
                            const TimeZone& zone = SystemTimeZone());

}  // namespace pelmar::history
