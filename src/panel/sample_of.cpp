// The sample of a poll, from the same mode row and background form as the readout.
#include "panel/sample_of.h"

#include "device/mode_table.h"
#include "panel/readout_format.h"

namespace pelmar {

history::Sample SampleOf(const DeviceState& s, std::chrono::system_clock::time_point time) {
    history::Sample sample;
    sample.time = time;
    sample.mode = s.m_nMode;
    sample.alarm = AlarmOn(s);
    if (const ModeRow* row = ModeRowOf(s.m_nMode)) {
        // The meter counts per second in search mode; the readout shows counts per minute.
        sample.value = s.*row->reading * row->perMinute;
        sample.threshold = s.*row->threshold;
        sample.background = BackgroundValueOf(s).value_or(0);
    }
    return sample;
}

}  // namespace pelmar
