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

// Milliseconds from `now` to the middle of the wall clock's next second (500 to 1500). A tick
// set so each time lands in a second of its own while its timer errs by less than half a
// second either way; a period of its own would drift across a second's edge.
int MsToNextMidSecond(std::chrono::system_clock::time_point now);

}  // namespace pelmar::history
