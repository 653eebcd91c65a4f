// The meter's calendar clock: a date and time of day counted from 2000, as the meter keeps it,
// converted to and from a plain count of seconds so that it can run on.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace metersim {

struct CivilTime {
    int year = 0;  // counted from 2000, 0..99 on the meter
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Days in a month of the year 2000 + year; 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

// True when every field lies in its calendar range (year 0..99).
bool IsValidCivilTime(const CivilTime& time);

// Seconds since 2000-01-01 00:00:00 and back; the meter knows no time zones or leap seconds.
std::int64_t SecondsSince2000(const CivilTime& time);
CivilTime CivilFromSeconds(std::int64_t seconds);

// Three fields of a civil time, in the order a command or an option writes them.
using CivilFields = std::array<int CivilTime::*, 3>;
inline constexpr CivilFields kDateFields{&CivilTime::year, &CivilTime::month, &CivilTime::day};
inline constexpr CivilFields kTimeFields{&CivilTime::hour, &CivilTime::minute, &CivilTime::second};

// `base` with the fields replaced from "A,B,C" (separator given); nothing unless the text is
// three short numbers and the result is a valid civil time.
std::optional<CivilTime> WithFields(CivilTime base, std::string_view text, char separator,
                                    const CivilFields& fields);

}  // namespace metersim
