// What a span of the history gave: the least, the greatest and the mean reading of one
// quantity, the dose its rate accumulated, and how long the alarm was on.
#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

#include "history/chart_layout.h"
#include "history/sample.h"
#include "history/sample_history.h"

namespace pelmar::history {

// The figures in the base unit of the quantity. An interval is the time from one sample of
// the quantity to the next one in the sequence; it counts unless it is a gap: a sample of
// another mode or without a finite value lies between, the two are further apart than the
// gap bound, or the clock did not move forward. An interval belongs to the range of the
// sample that ends it, so the ranges of adjoining spans add up.
struct SpanFigures {
    std::size_t count = 0;  // samples of the quantity in the range; the rest is 0 without one
    double minimum = 0, maximum = 0, mean = 0;
    bool hasDose = false;  // the quantity is a dose rate
    // The rate's integral over the intervals (trapezoids): a rate per hour times hours, so
    // мкЗв/ч gives мкЗв.
    double dose = 0;
    std::chrono::system_clock::duration covered{0};  // the intervals' time
    // The alarm bit integrated as the rate is: an interval with the alarm at both ends counts
    // whole, with it at one end half.
    std::chrono::system_clock::duration inAlarm{0};
};

// Whether a mode's reading is a rate per hour whose integral is a dose.
bool IsDoseRate(int mode);

// What the interval from one sample of the quantity to the next gave; false for a gap in
// time (the caller knows whether a sample of another kind lay between).
struct IntervalFigures {
    std::chrono::system_clock::duration covered{0}, inAlarm{0};
    double dose = 0;
};
// Inline: the chart's columns call it for every sample of a day when a view is made.
inline bool IntervalBetween(const Sample& from, const Sample& to,
                            std::chrono::system_clock::duration gap, bool dose,
                            IntervalFigures& interval) {
    const std::chrono::system_clock::duration step = to.time - from.time;
    if (step <= std::chrono::system_clock::duration::zero() || step > gap) return false;
    interval.covered = step;
    const int ends = (from.alarm ? 1 : 0) + (to.alarm ? 1 : 0);
    interval.inAlarm = step * ends / 2;
    const double hours = std::chrono::duration<double, std::ratio<3600>>(step).count();
    interval.dose = dose ? (from.value + to.value) / 2 * hours : 0;
    return true;
}

// Fed the samples in order; keeps only the figures, so a week's record needs no copy.
class SpanFigureSum {
public:
    // The samples of `mode` with times from `from` to `to`, both included.
    SpanFigureSum(int mode, std::chrono::system_clock::time_point from,
                  std::chrono::system_clock::time_point to,
                  std::chrono::system_clock::duration gap = kMissedPollGap);
    void Add(const Sample& sample);
    SpanFigures Figures() const;

private:
    int m_mode;
    std::chrono::system_clock::time_point m_from, m_to;
    std::chrono::system_clock::duration m_gap;
    SpanFigures m_figures;
    double m_sum = 0;
    bool m_havePrevious = false;  // the sample before was of the quantity
    Sample m_previous;
};

SpanFigures FiguresOf(const std::vector<Sample>& samples, int mode,
                      std::chrono::system_clock::time_point from,
                      std::chrono::system_clock::time_point to);
// The history, or a record read back, walked from the first sample that may lie in the range.
SpanFigures FiguresOf(const SampleHistory& history, int mode,
                      std::chrono::system_clock::time_point from,
                      std::chrono::system_clock::time_point to);
class RecordedSamples;
SpanFigures FiguresOf(const RecordedSamples& samples, int mode,
                      std::chrono::system_clock::time_point from,
                      std::chrono::system_clock::time_point to);

}  // namespace pelmar::history
