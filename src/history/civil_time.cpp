// Civil dates by Howard Hinnant's algorithms, exact over the whole 64-bit range of days used.
#include "history/civil_time.h"

namespace pelmar::history {

namespace {

// Shifts the year to begin in March, so a leap day falls at its end, and splits days into 400-year
// eras of 146,097 days. For an instant, the zone's offset is added to the floored UTC seconds
// before the split, so the date rolls over with local time.
constexpr std::int64_t kSecondsPerDay = 86'400;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // Division truncates toward zero, so a remainder under unlike signs takes one more off: second
    // -1 lands on day -1, at 86,399 seconds into it.
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

}  // namespace

std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Counted from 1 March as 0: January maps to 10, so 1 January gives 1532 / 5 = 306.
    const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + doe - 719'468;
}

LocalTime CivilTimeOf(std::int64_t seconds) {
    const std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
    const std::int64_t ofDay = seconds - days * kSecondsPerDay;
    const std::int64_t z = days + 719'468;
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const std::int64_t doe = z - era * 146'097;
    // Takes leap days out before dividing: the era's last day, 146,096, gives 145,999 / 365 = 399,
    // not 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return LocalTime{static_cast<int>(year),
                     static_cast<int>(month),
                     static_cast<int>(day),
                     static_cast<int>(ofDay / 3600),
                     static_cast<int>(ofDay / 60 % 60),
                     static_cast<int>(ofDay % 60)};
}

LocalInstant LocalInstantOf(std::chrono::system_clock::time_point instant, const TimeZone& zone) {
    using std::chrono::seconds;
    const std::chrono::seconds offset = zone.OffsetAt(instant);
    const std::int64_t utc = std::chrono::floor<seconds>(instant.time_since_epoch()).count();
    LocalInstant local;
    local.time = CivilTimeOf(utc + offset.count());
    local.utcOffsetMinutes = static_cast<int>(offset.count() / 60);
    return local;
}

}  // namespace pelmar::history
