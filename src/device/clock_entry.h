// The five clock fields as the operator typed them, checked before the meter's clock is set.
#pragma once

#include <optional>
#include <string_view>

namespace pelmar {

struct ClockEntry {
    int hour;    // 0..23
    int minute;  // 0..59
    int day;     // 1..31
    int month;   // 1..12
    int year;    // 0..99, counted from 2000
};

// One field: one or two decimal digits, blanks around them allowed; anything else is none.
std::optional<int> ReadClockField(std::string_view text);

// All five fields read and in range, or none. A day the month does not have (31 April)
// passes: the meter keeps its own calendar.
std::optional<ClockEntry> ReadClockEntry(std::string_view hour, std::string_view minute,
                                         std::string_view day, std::string_view month,
                                         std::string_view year);

}  // namespace pelmar
