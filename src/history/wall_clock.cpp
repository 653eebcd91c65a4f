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

}  // namespace pelmar::history
