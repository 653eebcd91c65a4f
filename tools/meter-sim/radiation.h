// What the detector sees: a steady background and an optional source that ramps in, and the
// counting window through which the meter turns pulses into a count rate.
#pragma once

#include <array>
#include <cstddef>

namespace metersim {

// Counts per second seen by the detector at time t (seconds since the meter started).
class RadiationField {
public:
    // The source adds sourceCps, rising linearly from sourceStart over kRampSeconds, as if
    // it were carried towards the meter.
    static constexpr double kRampSeconds = 10;

    RadiationField(double backgroundCps, double sourceCps, double sourceStart);

    double RateAt(double t) const;
    // The mean number of pulses between t0 and t1 (t0 <= t1): the integral of RateAt.
    double ExpectedCounts(double t0, double t1) const;

private:
    double SourceIntegral(double t) const;

    double m_background;
    double m_source;
    double m_sourceStart;
};

// The last whole seconds of pulses. The meter reports the rate over the shortest recent
// stretch that holds enough pulses (fast response to a source), and over its whole length
// when the rate is low (a steady background reading).
class CountWindow {
public:
    static constexpr std::size_t kMaxSeconds = 60;
    static constexpr std::size_t kMinSeconds = 2;
    static constexpr unsigned long kEnoughCounts = 100;

    void Push(unsigned long counts);
    double Rate() const;

private:
    std::array<unsigned long, kMaxSeconds> m_counts{};  // a ring, newest at m_next - 1
    std::size_t m_next = 0;
    std::size_t m_filled = 0;
};

}  // namespace metersim
