// The PC's time zone as the chart needs it: the offset of local time from UTC at an instant,
// behind an interface so tests lay out the time axis in a zone of their own.
#pragma once

#include <chrono>
#include <string>

namespace pelmar::history {

class TimeZone {
public:
    virtual ~TimeZone() = default;
    // Local time minus UTC at that instant (summer time included where the zone has it).
    virtual std::chrono::seconds OffsetAt(std::chrono::system_clock::time_point when) const = 0;
};

// The C library's local time.
const TimeZone& SystemTimeZone();

// A zone without summer time.
class FixedTimeZone final : public TimeZone {
public:
    explicit FixedTimeZone(std::chrono::seconds offset) : m_offset(offset) {}
    std::chrono::seconds OffsetAt(std::chrono::system_clock::time_point) const override {
        return m_offset;
    }

private:
    std::chrono::seconds m_offset;
};

// "HH:MM" and "HH:MM:SS" of an instant in a zone.
std::string ClockText(std::chrono::system_clock::time_point when, const TimeZone& zone,
                      bool withSeconds = false);

}  // namespace pelmar::history
