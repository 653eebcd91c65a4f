// A clock the test moves by hand, so that the meter's time is whatever the test says.
#pragma once

#include "meter_model.h"

namespace metersim {

class ManualClock : public MonotonicClock {
public:
    double Seconds() const override { return m_now; }
    void Advance(double seconds) { m_now += seconds; }

private:
    double m_now = 0;
};

}  // namespace metersim
