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

namespace {

// The part of its second an instant is past, 0..999, before 1970 too.
int IntoSecondMs(std::chrono::system_clock::time_point now) {
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    return static_cast<int>(ms < 0 ? ms + 1000 : ms);
}

}  // namespace

int TickPhaseOf(std::chrono::system_clock::time_point now) {
    // Halved and shifted rather than clamped: panels started at different moments keep
    // different places, none piled on the range's ends.
    return 250 + IntoSecondMs(now) / 2;
}

int MsToNextTick(std::chrono::system_clock::time_point now, int phaseMs) {
    return 1000 - IntoSecondMs(now) + phaseMs;
}

}  // namespace pelmar::history
