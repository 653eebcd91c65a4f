// The PC's clock in its own time zone, read once per call and broken down.
#include "panel/local_clock.h"

#include <ctime>

namespace pelmar {

namespace {

class SystemClock final : public LocalClock {
public:
    // One thread reads the clock, so localtime's shared result is safe here. A time the C
    // library cannot break down gives the start of the epoch rather than garbage.
    LocalTime Now() override {
        const std::time_t now = std::time(nullptr);
        const std::tm* local = now == static_cast<std::time_t>(-1) ? nullptr : std::localtime(&now);
        if (local == nullptr) return LocalTime{1970, 1, 1, 0, 0, 0};
        return LocalTime{local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
                         local->tm_hour,        local->tm_min,     local->tm_sec};
    }
};

}  // namespace

LocalClock& SystemLocalClock() {
    static SystemClock clock;
    return clock;
}

}  // namespace pelmar
