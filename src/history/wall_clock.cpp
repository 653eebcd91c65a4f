// The system clock behind the wall-clock interface.
#include "history/wall_clock.h"

namespace pelmar::history {

namespace {

class SystemClock final : public WallClock {
public:
    std::chrono::system_clock::time_point Now() override {
        return std::chrono::system_clock::now();
    }
};

}  // namespace

WallClock& SystemWallClock() {
    static SystemClock clock;
    return clock;
}

int MsToNextMidSecond(std::chrono::system_clock::time_point now) {
    using std::chrono::milliseconds;
    const long long ms =
        std::chrono::duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // Before 1970 the remainder is negative; the part of the second gone is still 0..999.
    const long long intoSecond = ms < 0 ? ms + 1000 : ms;
    return static_cast<int>(1500 - intoSecond);
}

}  // namespace pelmar::history
