// The columns kept in a ring the width of the plot: column 0 at m_head, the live end moving
// right by dropping columns from the left.
#include "history/column_cache.h"

#include <algorithm>
#include <cmath>

#include "history/record_reader.h"
#include "history/span_figures.h"

namespace pelmar::history {

namespace {

using Clock = std::chrono::system_clock;

// Equal, or both NaN: a threshold the record left empty equals itself.
bool Same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// One sample into the walk and into its column (null: outside the columns kept).
void Take(ColumnWalk& w, const ColumnGrid& grid, const Sample& s, ColumnRange* c) {
    // Such a sample reaches no column, but it cuts the line, and clearing havePrevious keeps an
    // interval from being formed across it.
    if (s.mode != grid.mode || !std::isfinite(s.value)) {
        w.broken = true;
        w.havePrevious = false;
        return;
    }
    const Clock::duration step = s.time - w.previous.time;
    // A step back in time breaks the line just as a long gap does; a step of exactly grid.gap does
    // not. While the walk is already broken, previous may be no real sample, so the step isn't
    // judged.
    if (!w.broken && (step < Clock::duration::zero() || step > grid.gap)) w.broken = true;
    if (c != nullptr) {
        if (c->count == 0) {
            // Only the column's first sample sets this; a gap between two samples inside the same
            // column leaves no mark here.
            c->breakBefore = w.broken;
            c->low = c->high = c->first = s.value;
            c->firstTime = s.time;
        }
        c->lastTime = s.time;
        ++c->count;
        c->low = std::min(c->low, s.value);
        c->high = std::max(c->high, s.value);
        c->last = s.value;
        c->sum += s.value;
        c->threshold = s.threshold;
        c->background = s.background;
        if (s.alarm) {
            // alarmFrom and alarmTo are the first and last alarm samples taken; samples between
            // them may have had no alarm.
            if (!c->alarm) c->alarmFrom = s.time;
            c->alarm = true;
            c->alarmTo = s.time;
        }
        IntervalFigures interval;
        // The interval goes whole to the column of its later sample, even when it began in the
        // column before, so adding up columns counts it once.
        if (w.havePrevious &&
            IntervalBetween(w.previous, s, grid.gap, IsDoseRate(grid.mode), interval)) {
            c->dose += interval.dose;
            c->covered += interval.covered;
            c->inAlarm += interval.inAlarm;
        }
    }
    // Reached with a null column too: a sample left of the columns still becomes the start of the
    // next line segment and interval.
    w.broken = false;
    w.havePrevious = true;
    w.previous = s;
}

}  // namespace

// The sums are compared exactly, so columns built in two ways match only if their values were
// added in the same order. NaN differs from itself under ==, hence Same for the two fields that
// may be empty.
bool ColumnRange::operator==(const ColumnRange& o) const {
    return count == o.count && breakBefore == o.breakBefore && alarm == o.alarm && low == o.low &&
           high == o.high && first == o.first && last == o.last && Same(threshold, o.threshold) &&
           Same(background, o.background) && sum == o.sum && alarmFrom == o.alarmFrom &&
           alarmTo == o.alarmTo && firstTime == o.firstTime && lastTime == o.lastTime &&
           dose == o.dose && covered == o.covered && inAlarm == o.inAlarm;
}

ColumnGrid ColumnGrid::Of(int mode, Clock::duration span, int width) {
    ColumnGrid grid;
    grid.mode = mode;
    grid.width = std::max(1, width);
    // Rounded down, so the columns may fall short of the span: 1000 ticks over 101 columns gives 9
    // ticks each, 909 in all.
    grid.columnLength = std::max(Clock::duration(1), span / grid.width);
    return grid;
}

ColumnGrid ColumnGrid::Covering(int mode, Clock::duration length, int width) {
    ColumnGrid grid = Of(mode, length, width);
    // One column is held back because the view may end at the very start of the last one. For 1000
    // ticks over 101 columns, within is 100 and the length 10, so the 100 columns before the last
    // already reach back 1000 ticks. Adding within - 1 rounds the division up.
    const Clock::rep within = std::max(1, grid.width - 1);
    grid.columnLength =
        std::max(Clock::duration(1), Clock::duration((length.count() + within - 1) / within));
    return grid;
}

long long ColumnGrid::ColumnOf(Clock::time_point when) const {
    // With columns of 10 ticks, ticks -10 to -1 share column -1 and ticks 0 to 9 share column 0.
    const long long ticks = when.time_since_epoch().count();
    const long long length = columnLength.count();
    // Rounded down for instants before the epoch too.
    return ticks / length - (ticks % length < 0 ? 1 : 0);
}

ColumnCache::ColumnCache(const ColumnGrid& grid)
    : m_grid(grid), m_ring(static_cast<std::size_t>(std::max(1, grid.width))) {
    // A width below 1 became one slot, and the grid must say the same, since FirstColumn counts by
    // the grid while the wrap counts by the ring.
    m_grid.width = static_cast<int>(m_ring.size());
}

void ColumnCache::Append(const Sample& sample) {
    const long long column = m_grid.ColumnOf(sample.time);
    if (!m_started) {
        m_started = true;
        m_end = column;
    } else if (column > m_end) {
        // The live end moves right: the columns it passes leave on the left, emptied to be
        // the new ones on the right.
        // In unsigned arithmetic, so a jump across the clock's whole range cannot overflow.
        const unsigned long long moved =
            static_cast<unsigned long long>(column) - static_cast<unsigned long long>(m_end);
        // A jump of a full width or more leaves no old column in view, so one fill replaces a loop
        // that could run for as many steps as the jump is long.
        if (moved >= static_cast<unsigned long long>(m_grid.width)) {
            std::fill(m_ring.begin(), m_ring.end(), ColumnRange());
            m_head = 0;
        } else {
            for (unsigned long long k = 0; k < moved; ++k) {
                // The slot of the oldest column becomes the newest once the head has passed it:
                // with 4 slots and the head at 3, slot 3 is emptied, the head wraps to 0, and slot
                // 3 is now column 3.
                m_ring[m_head] = ColumnRange();
                m_head = m_head + 1 == m_ring.size() ? 0 : m_head + 1;
            }
        }
        m_end = column;
    }
    ColumnRange* target = nullptr;
    // No upper check is needed, as m_end has already moved up to this column. A sample older than
    // the ring keeps a null target but still goes through Take, so the walk follows it.
    if (column >= FirstColumn()) {
        const std::size_t slot = m_head + static_cast<std::size_t>(column - FirstColumn());
        target = &m_ring[slot < m_ring.size() ? slot : slot - m_ring.size()];
    }
    Take(m_walk, m_grid, sample, target);
}

const ColumnRange& ColumnCache::operator[](int i) const {
    // i must lie in 0 to width - 1; the slot is then below twice the ring's size, and one
    // subtraction is enough to wrap it.
    const std::size_t slot = m_head + static_cast<std::size_t>(i);
    return m_ring[slot < m_ring.size() ? slot : slot - m_ring.size()];
}

Clock::time_point ColumnCache::ColumnStart(int i) const {
    return Clock::time_point((FirstColumn() + i) * m_grid.columnLength);
}

namespace {

// Every sample into a fresh set of columns, the last of them numbered endColumn; the walk is
// left as the last sample left it.
template <typename EachSample>
std::vector<ColumnRange> Recompute(const ColumnGrid& grid, long long endColumn,
                                   EachSample&& eachSample, ColumnWalk& walk) {
    const int width = std::max(1, grid.width);
    std::vector<ColumnRange> columns(static_cast<std::size_t>(width));
    const long long first = endColumn - (width - 1);
    eachSample([&](const Sample& s) {
        const long long column = grid.ColumnOf(s.time);
        // Samples on either side of the columns are still walked, so the line's state ends at the
        // last sample given, even one past endColumn.
        ColumnRange* target = column >= first && column <= endColumn
                                  ? &columns[static_cast<std::size_t>(column - first)]
                                  : nullptr;
        Take(walk, grid, s, target);
    });
    return columns;
}

}  // namespace

std::vector<ColumnRange> RecomputeColumns(const std::vector<Sample>& samples,
                                          const ColumnGrid& grid, long long endColumn) {
    ColumnWalk walk;
    return Recompute(
        grid, endColumn,
        [&](auto take) {
            for (const Sample& s : samples) take(s);
        },
        walk);
}

namespace {

template <typename Samples>
std::vector<ColumnRange> RecomputeFrom(const Samples& samples, const ColumnGrid& grid,
                                       long long endColumn, ColumnWalk& walk) {
    const Clock::time_point start((endColumn - (std::max(1, grid.width) - 1)) * grid.columnLength);
    // Searched from the newest end, so the cost follows the part shown, not the length of the
    // history. The search stops at the first sample found before start.
    std::size_t first = samples.Size();
    while (first > 0 && samples.TimeAt(first - 1) >= start) --first;
    if (first > 0) --first;  // the sample that may begin the first column's line
    return Recompute(
        grid, endColumn, [&](auto take) { samples.ForEach(first, take); }, walk);
}

template <typename Samples>
std::vector<ColumnRange> RecomputeFrom(const Samples& samples, const ColumnGrid& grid,
                                       long long endColumn) {
    ColumnWalk walk;
    return RecomputeFrom(samples, grid, endColumn, walk);
}

}  // namespace

std::vector<ColumnRange> RecomputeColumns(const SampleHistory& history, const ColumnGrid& grid,
                                          long long endColumn) {
    return RecomputeFrom(history, grid, endColumn);
}

std::vector<ColumnRange> RecomputeColumns(const RecordedSamples& samples, const ColumnGrid& grid,
                                          long long endColumn) {
    return RecomputeFrom(samples, grid, endColumn);
}

void ColumnCache::Seed(const SampleHistory& history, long long endColumn) {
    // The recompute carries on from the walk it is handed, so the old state has to go first, or
    // the first sample would be joined to one from before the seeding.
    m_walk = ColumnWalk();
    m_ring = RecomputeFrom(history, m_grid, endColumn, m_walk);
    // The recomputed columns come oldest first, so column 0 is in slot 0 again.
    m_head = 0;
    m_end = endColumn;
    m_started = true;
}

namespace {

template <typename At>
SpanFigures SumColumns(int mode, int width, At&& at) {
    SpanFigures f;
    f.hasDose = IsDoseRate(mode);
    double sum = 0;
    for (int i = 0; i < width; ++i) {
        const ColumnRange& c = at(i);
        // An empty column's low and high are 0 and would pull the minimum down to zero.
        if (c.count == 0) continue;
        // f.count is still 0 at the first filled column, which sets the extremes; the count must
        // therefore be added after both lines.
        f.minimum = f.count == 0 ? c.low : std::min(f.minimum, c.low);
        f.maximum = f.count == 0 ? c.high : std::max(f.maximum, c.high);
        f.count += c.count;
        sum += c.sum;
        f.dose += c.dose;
        f.covered += c.covered;
        f.inAlarm += c.inAlarm;
    }
    // Weighted by samples, not columns: sums of 10 over 1 sample and 20 over 4 give 30 / 5 = 6.
    f.mean = f.count > 0 ? sum / static_cast<double>(f.count) : 0;
    return f;
}

}  // namespace

SpanFigures FiguresOf(const ColumnCache& cache) {
    return SumColumns(cache.Grid().mode, cache.Grid().width,
                      [&](int i) -> const ColumnRange& { return cache[i]; });
}

SpanFigures FiguresOf(const std::vector<ColumnRange>& columns, int mode) {
    return SumColumns(mode, static_cast<int>(columns.size()), [&](int i) -> const ColumnRange& {
        return columns[static_cast<std::size_t>(i)];
    });
}

ChartColumns ColumnsFor(const SampleHistory& history, int mode, const ViewWindow& view,
                        int plotWidth) {
    ChartColumns out;
    out.grid = ColumnGrid::Covering(mode, view.length, plotWidth);
    // The number has meaning only on this grid, since another column length would number the same
    // instant differently.
    out.endColumn = out.grid.ColumnOf(view.end);
    out.ranges = RecomputeColumns(history, out.grid, out.endColumn);
    return out;
}

void CopyColumns(const ColumnCache& cache, ChartColumns& into) {
    into.grid = cache.Grid();
    into.endColumn = cache.EndColumn();
    // Indexing through the cache undoes the ring's rotation, so the copy starts at the oldest
    // column wherever the head stands.
    into.ranges.resize(static_cast<std::size_t>(cache.Grid().width));
    for (int i = 0; i < cache.Grid().width; ++i)
        into.ranges[static_cast<std::size_t>(i)] = cache[i];
}

}  // namespace pelmar::history
