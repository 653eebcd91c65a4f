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

// A tick's place within the wall clock's second, in milliseconds: an instant's own, brought
// into 250..749. Ticks kept there land each in a second of its own while their timer errs by
// less than a quarter second either way; kept at their own first place, panels started apart
// do not all poll and publish in the same millisecond.
int TickPhaseOf(std::chrono::system_clock::time_point now);
// Milliseconds from `now` to `phaseMs` into the wall clock's next second (250 to 1750 for a
// phase from TickPhaseOf). A period of the timer's own would drift across a second's edge.
int MsToNextTick(std::chrono::system_clock::time_point now, int phaseMs);

}  // namespace pelmar::history
