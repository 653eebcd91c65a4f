// The PC's clock as an instant, behind an interface so tests can fix the time of a sample.
#pragma once

#include <chrono>

namespace pelmar::history {

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::chrono::system_clock::time_point Now() = 0;
};

// std::chrono::system_clock.
WallClock& SystemWallClock();

}  // namespace pelmar::history
