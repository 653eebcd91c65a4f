// The refresh tick's place in the wall clock's second.
#include "history/tick_schedule.h"

namespace pelmar::history {

namespace {

constexpr long long kMsPerSecond = 1000;

// The second an instant falls in and the milliseconds it is past that second's start, both
// rounded down, before 1970 too.
struct SecondAndMs {
    long long second;
    int ms;
};

SecondAndMs Split(std::chrono::system_clock::time_point now) {
    const long long ms =
        std::chrono::floor<std::chrono::milliseconds>(now.time_since_epoch()).count();
    long long second = ms / kMsPerSecond;
    long long into = ms % kMsPerSecond;
    if (into < 0) {
        into += kMsPerSecond;
        --second;
    }
    return {second, static_cast<int>(into)};
}

}  // namespace

TickSchedule::Step TickSchedule::At(std::chrono::system_clock::time_point now) {
    const SecondAndMs at = Split(now);
    // Halved and shifted rather than clamped, so panels started at different moments do not
    // all pile on the range's ends.
    if (m_placeMs < 0) m_placeMs = 250 + at.ms / 2;
    // Only the same second is early: a clock set back by more is the clock's own time, and a
    // tick held back until it caught up would stop the panel.
    const bool due = !m_lastSecond || *m_lastSecond != at.second;
    if (due) m_lastSecond = at.second;
    return {due, static_cast<int>(kMsPerSecond) - at.ms + m_placeMs};
}

}  // namespace pelmar::history
