// Local time's offset from the C library, and clock texts in a zone.
#include "history/time_zone.h"

#include <ctime>

#include "device/number_text.h"

namespace pelmar::history {

namespace {

constexpr long long kSecondsPerDay = 86'400;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long DaysFromCivil(long long y, long long m, long long d) {
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + doe - 719'468;
}

long long SecondsOf(const std::tm& t) {
    return DaysFromCivil(t.tm_year + 1900LL, t.tm_mon + 1LL, t.tm_mday) * kSecondsPerDay +
           t.tm_hour * 3600LL + t.tm_min * 60LL + t.tm_sec;
}

class SystemZone final : public TimeZone {
public:
    // One thread lays out the chart, so the C library's shared results are safe here; each is
    // copied before the next call overwrites it. A time it cannot break down counts as UTC.
    std::chrono::seconds OffsetAt(std::chrono::system_clock::time_point when) const override {
        const std::time_t t = std::chrono::system_clock::to_time_t(when);
        const std::tm* local = std::localtime(&t);
        if (local == nullptr) return std::chrono::seconds(0);
        const std::tm localCopy = *local;
        const std::tm* utc = std::gmtime(&t);
        if (utc == nullptr) return std::chrono::seconds(0);
        return std::chrono::seconds(SecondsOf(localCopy) - SecondsOf(*utc));
    }
};

}  // namespace

const TimeZone& SystemTimeZone() {
    static const SystemZone zone;
    return zone;
}

std::string ClockText(std::chrono::system_clock::time_point when, const TimeZone& zone,
                      bool withSeconds) {
    const auto local =
        std::chrono::floor<std::chrono::seconds>(when.time_since_epoch()) + zone.OffsetAt(when);
    long long ofDay = local.count() % kSecondsPerDay;
    if (ofDay < 0) ofDay += kSecondsPerDay;
    const auto field = [](long long v) { return FormatUnsigned(static_cast<std::uint32_t>(v), 2); };
    std::string text = field(ofDay / 3600) + ":" + field(ofDay / 60 % 60);
    if (withSeconds) text += ":" + field(ofDay % 60);
    return text;
}

}  // namespace pelmar::history
