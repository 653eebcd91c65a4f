// The span's figures, summed one sample at a time.
#include "history/span_figures.h"

#include <algorithm>
#include <cmath>

#include "device/modes.h"
#include "history/record_reader.h"

namespace pelmar::history {

namespace {

using Clock = std::chrono::system_clock;

bool OfQuantity(const Sample& s, int mode) {
    // A NaN or an infinity let into the sums would stay there and spoil the mean and the dose for
    // the whole span.
    return s.mode == mode && std::isfinite(s.value);
}

}  // namespace

bool IsDoseRate(int mode) {
    return mode == MODE_GAMMA;
}

SpanFigureSum::SpanFigureSum(int mode, Clock::time_point from, Clock::time_point to,
                             Clock::duration gap)
    : m_mode(mode), m_from(from), m_to(to), m_gap(gap) {
    m_figures.hasDose = IsDoseRate(mode);
}

void SpanFigureSum::Add(const Sample& s) {
    if (!OfQuantity(s, m_mode)) {
        // Breaks the chain: the next sample of the quantity starts afresh, so no interval is drawn
        // across this one.
        m_havePrevious = false;
        return;
    }
    const bool inRange = s.time >= m_from && s.time <= m_to;
    if (inRange) {
        SpanFigures& f = m_figures;
        // The first sample in range seeds both extremes; compared with the initial 0, a minimum of
        // positive readings would stay 0.
        f.minimum = f.count == 0 ? s.value : std::min(f.minimum, s.value);
        f.maximum = f.count == 0 ? s.value : std::max(f.maximum, s.value);
        m_sum += s.value;
        ++f.count;
        IntervalFigures interval;
        // Rates 10 and 20 two seconds apart, alarm on at the second only, add 2 s covered, 1 s in
        // alarm and 15 * 2 / 3600 of dose.
        if (m_havePrevious && IntervalBetween(m_previous, s, m_gap, f.hasDose, interval)) {
            f.covered += interval.covered;
            f.inAlarm += interval.inAlarm;
            f.dose += interval.dose;
        }
    }
    // Kept for a sample outside the range too: the one just before m_from begins the interval that
    // the first one inside ends.
    m_previous = s;
    m_havePrevious = true;
}

SpanFigures SpanFigureSum::Figures() const {
    SpanFigures f = m_figures;
    // Worked out on the copy, so the figures can be asked for between two Adds.
    f.mean = f.count > 0 ? m_sum / static_cast<double>(f.count) : 0;
    return f;
}

SpanFigures FiguresOf(const std::vector<Sample>& samples, int mode, Clock::time_point from,
                      Clock::time_point to) {
    SpanFigureSum sum(mode, from, to);
    for (const Sample& s : samples) sum.Add(s);
    return sum.Figures();
}

namespace {

// Back to one sample before the range, which may begin the range's first interval; a clock
// set back leaves later times behind, and those are passed rather than ending the walk.
template <typename Samples>
SpanFigures FiguresFrom(const Samples& samples, int mode, Clock::time_point from,
                        Clock::time_point to) {
    // With times 10, 20, 30, 40 and `from` 25, the walk stops at index 2 and the step back gives
    // index 1, the sample at 20.
    std::size_t first = samples.Size();
    while (first > 0 && samples.TimeAt(first - 1) >= from) --first;
    if (first > 0) --first;
    SpanFigureSum sum(mode, from, to);
    samples.ForEach(first, [&](const Sample& s) { sum.Add(s); });
    return sum.Figures();
}

}  // namespace

SpanFigures FiguresOf(const SampleHistory& history, int mode, Clock::time_point from,
                      Clock::time_point to) {
    return FiguresFrom(history, mode, from, to);
}

SpanFigures FiguresOf(const RecordedSamples& samples, int mode, Clock::time_point from,
                      Clock::time_point to) {
    return FiguresFrom(samples, mode, from, to);
}

}  // namespace pelmar::history
