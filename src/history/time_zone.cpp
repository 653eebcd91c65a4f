// Local time's offset from the C library, and clock texts in a zone.
#include "history/time_zone.h"

#include <ctime>

#include "device/number_text.h"
#include "history/civil_time.h"

namespace pelmar::history {

namespace {

constexpr long long kSecondsPerDay = 86'400;

long long SecondsOf(const std::tm& t) {
    return DaysFromCivil(t.tm_year + 1900LL, t.tm_mon + 1, t.tm_mday) * kSecondsPerDay +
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
