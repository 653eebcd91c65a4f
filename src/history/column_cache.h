// Each pixel column's range over the part of the history shown, kept from tick to tick: a
// new sample changes its own column only, and the live end moving by whole columns drops the
// oldest, so a tick costs the same at every span instead of a walk over a day of samples.
#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

#include "history/chart_layout.h"
#include "history/sample.h"
#include "history/sample_history.h"
#include "history/span_figures.h"
#include "history/view_window.h"

namespace pelmar::history {

// What one column holds of one quantity, in the base unit.
struct ColumnRange {
    std::size_t count = 0;     // samples in the column
    bool breakBefore = false;  // no line from the previous drawn sample to the first here
    bool alarm = false;        // some sample here had the alarm bit
    double low = 0, high = 0, first = 0, last = 0;
    double threshold = 0;   // the last sample's
    double background = 0;  // the last sample's
    double sum = 0;         // of the values, for the mean
    std::chrono::system_clock::time_point alarmFrom, alarmTo;
    std::chrono::system_clock::time_point firstTime, lastTime;  // of its samples, in order
    // The intervals that end here, as SpanFigures counts them.
    double dose = 0;
    std::chrono::system_clock::duration covered{0}, inAlarm{0};

    bool operator==(const ColumnRange& o) const;
};

// The columns' grid: `columnLength` of the clock each, on whole multiples of it since the
// clock's epoch, so a column keeps its samples when the live end moves. The last column is
// the one that holds the newest sample.
struct ColumnGrid {
    int mode = 0;  // the quantity drawn: other modes and values not finite are gaps
    std::chrono::system_clock::duration columnLength{std::chrono::seconds(1)};
    int width = 1;
    std::chrono::system_clock::duration gap = kMissedPollGap;

    // The grid of a span over a plot: span / width, at least one tick of the clock.
    static ColumnGrid Of(int mode, std::chrono::system_clock::duration span, int width);
    // The grid a chart draws a view on: columns long enough that the view's whole length lies
    // in them wherever its end falls within the last one (a week's record zoomed out whole
    // shows its first sample too).
    static ColumnGrid Covering(int mode, std::chrono::system_clock::duration length, int width);
    // The column of an instant counted from the epoch, rounded down.
    long long ColumnOf(std::chrono::system_clock::time_point when) const;
};

// The line's state between samples: whether it breaks before the next drawn one, and the
// last sample of the quantity, which begins the next interval.
struct ColumnWalk {
    bool broken = true;
    bool havePrevious = false;
    Sample previous;
};

class ColumnCache {
public:
    explicit ColumnCache(const ColumnGrid& grid);

    // The next sample of the session, in order: the live end moves to the newest time seen.
    void Append(const Sample& sample);

    const ColumnGrid& Grid() const { return m_grid; }
    bool Started() const { return m_started; }
    // Column i of Grid().width, the oldest first.
    const ColumnRange& operator[](int i) const;
    // The grid's number of column 0, and the instant it starts at.
    long long FirstColumn() const { return m_end - (m_grid.width - 1); }
    long long EndColumn() const { return m_end; }
    std::chrono::system_clock::time_point ColumnStart(int i) const;

    // Starts again from the history, the last column numbered endColumn: the columns as
    // RecomputeColumns makes them, and the line's state after the history's newest sample, so
    // appends go on from there.
    void Seed(const SampleHistory& history, long long endColumn);

private:
    ColumnGrid m_grid;
    std::vector<ColumnRange> m_ring;
    std::size_t m_head = 0;  // the slot of column 0
    long long m_end = 0;     // the grid number of the last column
    bool m_started = false;
    ColumnWalk m_walk;
};

// The same columns made in one pass over the samples, the live end at `endColumn`: what a
// chart opened, zoomed or panned lays out, and what the cache must agree with.
std::vector<ColumnRange> RecomputeColumns(const std::vector<Sample>& samples,
                                          const ColumnGrid& grid, long long endColumn);
// The history, or a record read back, walked from the sample before the columns' first
// instant, as a tick would have to without the cache.
std::vector<ColumnRange> RecomputeColumns(const SampleHistory& history, const ColumnGrid& grid,
                                          long long endColumn);
class RecordedSamples;
std::vector<ColumnRange> RecomputeColumns(const RecordedSamples& samples, const ColumnGrid& grid,
                                          long long endColumn);

// The figures of the columns kept: those of SpanFigures over the columns' time, added up
// column by column instead of sample by sample.
SpanFigures FiguresOf(const ColumnCache& cache);
SpanFigures FiguresOf(const std::vector<ColumnRange>& columns, int mode);

// The columns a chart is drawn from: grid.width of them, the oldest first, the last numbered
// endColumn on the grid.
struct ChartColumns {
    ColumnGrid grid;
    long long endColumn = 0;
    std::vector<ColumnRange> ranges;

    std::chrono::system_clock::time_point ColumnStart(long long i) const {
        return std::chrono::system_clock::time_point((endColumn - (grid.width - 1) + i) *
                                                     grid.columnLength);
    }
};

// The columns of a view of one quantity over a plot `plotWidth` wide: each column a
// plotWidth-th of the view's length, the last one holding the view's end.
ChartColumns ColumnsFor(const SampleHistory& history, int mode, const ViewWindow& view,
                        int plotWidth);
// The kept columns, copied in order.
void CopyColumns(const ColumnCache& cache, ChartColumns& into);

}  // namespace pelmar::history
