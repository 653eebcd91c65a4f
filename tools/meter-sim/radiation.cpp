// The source ramp and the adaptive counting window of the meter.
#include "radiation.h"

#include <algorithm>

namespace metersim {

// Models a constant background plus a source that rises linearly from its start time and then
// holds, and averages recent counts in a ring buffer. Expected counts come from a closed-form
// integral, so long spans cost no more than short ones.
RadiationField::RadiationField(double backgroundCps, double sourceCps, double sourceStart)
    : m_background(backgroundCps), m_source(sourceCps), m_sourceStart(sourceStart) {}

double RadiationField::RateAt(double t) const {
    const double along = (t - m_sourceStart) / kRampSeconds;
    return m_background + m_source * std::clamp(along, 0.0, 1.0);
}

double RadiationField::SourceIntegral(double t) const {
    const double since = t - m_sourceStart;
    if (since <= 0) return 0;
    // For a 10 second ramp and a source of 100, 5 seconds in gives 125 counts; 15 seconds in gives
    // 1000.
    if (since <= kRampSeconds) return m_source * since * since / (2 * kRampSeconds);
    return m_source * (kRampSeconds / 2 + (since - kRampSeconds));
}

double RadiationField::ExpectedCounts(double t0, double t1) const {
    return m_background * (t1 - t0) + SourceIntegral(t1) - SourceIntegral(t0);
}

void CountWindow::Push(unsigned long counts) {
    m_counts[m_next] = counts;
    m_next = (m_next + 1) % kMaxSeconds;
    m_filled = std::min(m_filled + 1, kMaxSeconds);
}

double CountWindow::Rate() const {
    unsigned long sum = 0;
    std::size_t seconds = 0;
    while (seconds < m_filled) {
        // Walks back from the newest entry; adding kMaxSeconds first keeps the unsigned index from
        // wrapping.
        const std::size_t index = (m_next + kMaxSeconds - 1 - seconds) % kMaxSeconds;
        sum += m_counts[index];
        ++seconds;
        // High rates stop early and respond fast, low rates average longer.
        if (seconds >= kMinSeconds && sum >= kEnoughCounts) break;
    }
    return seconds == 0 ? 0.0 : static_cast<double>(sum) / static_cast<double>(seconds);
}

}  // namespace metersim
