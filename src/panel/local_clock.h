// The PC's clock, read once and broken down into local time; tests give a fixed instant.
#pragma once

namespace pelmar {

struct LocalTime {
    int year;   // full year, e.g. 2024
    int month;  // 1..12
    int day;    // 1..31
    int hour;   // 0..23
    int minute;
    int second;
};

class LocalClock {
public:
    virtual ~LocalClock() = default;
    virtual LocalTime Now() = 0;
};

// The system clock in the PC's time zone.
LocalClock& SystemLocalClock();

}  // namespace pelmar
