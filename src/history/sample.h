// One good poll as the panel saw it: what the history keeps, and what the record and the
// publisher write.
#pragma once

#include <chrono>

#include "device/meter_identity.h"

namespace pelmar::history {

struct Sample {
    std::chrono::system_clock::time_point time;  // the PC's clock at the poll
    int mode = 0;                                // the meter's mode number
    double value = 0;       // the reading of that mode in its base unit, as the readout computes it
    double threshold = 0;   // that mode's threshold, same unit
    bool alarm = false;     // the status block's alarm bit
    double background = 0;  // the background the panel shows, same unit
};

// Something fed once per good poll, on the tick's own thread. Must not block or slow the tick.
class SampleSink {
public:
    virtual ~SampleSink() = default;
    // The meter the samples come from, told once it is connected and before its first sample
    // (at once to a sink added later): the one way a sink learns the identity.
    virtual void OnMeter(const MeterIdentity& /*meter*/) {}
    virtual void OnSample(const Sample& sample) = 0;
};

}  // namespace pelmar::history
