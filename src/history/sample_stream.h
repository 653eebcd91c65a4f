// The session's stream of samples: the ring every good poll goes into, the wall clock that
// stamps it, and the one list of sinks fed after the ring (the record, the publisher, a chart).
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "device/meter_identity.h"
#include "history/sample.h"
#include "history/sample_history.h"
#include "history/wall_clock.h"

namespace pelmar::history {

class SampleStream {
public:
    explicit SampleStream(std::size_t capacity = kHistoryCapacity) : m_history(capacity) {}
    SampleStream(const SampleStream&) = delete;
    SampleStream& operator=(const SampleStream&) = delete;

    // Where the samples take their time from; the system clock unless a test sets one. The
    // clock must outlive the stream.
    void SetWallClock(WallClock& clock) { m_clock = &clock; }
    std::chrono::system_clock::time_point Now() const { return m_clock->Now(); }

    // The sink must outlive its registration; adding one twice feeds it once. A sink added
    // once the meter is known is told it at once.
    void Add(SampleSink& sink);
    void Remove(SampleSink& sink);
    bool Feeds(const SampleSink& sink) const;

    // The meter is connected: every sink is told who it is, in the order they were added.
    void SetMeter(const MeterIdentity& meter);
    // Empty before the first connect.
    const std::optional<MeterIdentity>& Meter() const { return m_meter; }

    // A good poll: into the ring, then to every sink in the order they were added. A sink may
    // remove itself (or another) from within OnSample; one removed is not fed.
    void Take(const Sample& sample);

    // Every good poll of the session, a day of them at most.
    const SampleHistory& History() const { return m_history; }
    // Room for this many samples at once (SampleHistory::Reserve): a stream that a record's
    // samples are about to fill.
    void Reserve(std::size_t samples) { m_history.Reserve(samples); }

private:
    SampleHistory m_history;
    WallClock* m_clock = &SystemWallClock();
    std::vector<SampleSink*> m_sinks;
    std::optional<MeterIdentity> m_meter;
};

}  // namespace pelmar::history
