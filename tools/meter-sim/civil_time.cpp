// Calendar arithmetic for the meter's clock (proleptic Gregorian, days counted from 2000).
#include "civil_time.h"

#include "number_codec.h"

namespace metersim {

namespace {

// Converts between calendar fields and seconds by way of a whole day count. DaysFromCivil counts
// from 1970, kDays1970To2000 moves that to the meter's epoch, and CivilFromSeconds undoes the same
// steps, so the constants of the two must agree. WithFields edits its own copy and hands it back
// only if IsValidCivilTime accepts it.
constexpr std::int64_t kSecondsPerDay = 86400;

bool IsLeap(int fullYear) {
    return (fullYear % 4 == 0 && fullYear % 100 != 0) || fullYear % 400 == 0;
}

// Days from 1970-01-01 to a civil date; the era-based form stays exact for any year.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // January and February count with the year before, so a leap day falls at the very end of the
    // counted year.
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first: y = -1 gives era -1 and
    // yoe 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// 10957: y 1999 gives era 4, yoe 399, doy 306 and doe 146037, and 584388 + 146037 - 719468 =
// 10957.
const std::int64_t kDays1970To2000 = DaysFromCivil(2000, 1, 1);

}  // namespace

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && IsLeap(2000 + year)) return 29;
    return kDays[month - 1];
}

bool IsValidCivilTime(const CivilTime& t) {
    return t.year >= 0 && t.year <= 99 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
           t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

std::int64_t SecondsSince2000(const CivilTime& t) {
    const std::int64_t days = DaysFromCivil(2000 + t.year, t.month, t.day) - kDays1970To2000;
    return days * kSecondsPerDay + t.hour * 3600 + t.minute * 60 + t.second;
}

CivilTime CivilFromSeconds(std::int64_t seconds) {
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t rest = seconds % kSecondsPerDay;
    // -1 second divides into day 0, rest -1; this turns it into day -1, rest 86399, or 23:59:59.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    // Inverse of DaysFromCivil.
    const std::int64_t z = days + kDays1970To2000 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing; the last term keeps day 146096 in year 399 (145999
    // / 365) instead of 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);

    CivilTime t;
    t.year = static_cast<int>(y - 2000);
    t.month = m;
    t.day = d;
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

std::optional<CivilTime> WithFields(CivilTime base, std::string_view text, char separator,
                                    const CivilFields& fields) {
    const auto values = ParseTriple(text, separator);
    if (!values) return std::nullopt;
    // Validity is judged only after all three are replaced, since a day depends on its month and
    // year.
    for (std::size_t i = 0; i < fields.size(); ++i) base.*fields[i] = (*values)[i];
    if (!IsValidCivilTime(base)) return std::nullopt;
    return base;
}

}  // namespace metersim
