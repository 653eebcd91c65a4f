// When the refresh ticks come against the wall clock: each at one place in a second of its own,
// so no two samples of a session carry the same second.
#pragma once

#include <chrono>
#include <optional>

namespace pelmar::history {

class TickSchedule {
public:
    struct Step {
        // False for a tick that came while the wall clock still shows the last tick's second:
        // it is no tick, and polls nothing.
        bool due;
        // From `now` to the tick's place in the next second: the timer is set to this.
        int nextInMs;
    };

    // A tick (or a timer message) at `now`. The first one fixes the place, brought into
    // 250..749 ms of a second: a timer erring by less than a quarter second either way (Qt's
    // coarse timers come up to 5% early, a period of its own drifts against the wall clock)
    // still lands each tick in a second of its own, and stations started apart keep apart.
    Step At(std::chrono::system_clock::time_point now);

private:
    int m_placeMs = -1;
    std::optional<long long> m_lastSecond;
};

}  // namespace pelmar::history
