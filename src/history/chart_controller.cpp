// The chart's state between the stream and a window: the view over the history, the columns
// it is drawn from (kept from tick to tick while it follows the live end), and the layout.
#include "history/chart_controller.h"

#include <algorithm>

#include "history/chart_cursor.h"

namespace pelmar::history {

namespace {

using Clock = std::chrono::system_clock;

// Before the first layout: the window less the margins the labels usually take.
int FirstPlotWidth(int width, const ChartMetrics& m) {
    return std::max(1, width - 4 - 8 * m.charWidth);
}

}  // namespace

ChartController::ChartController(SampleStream& stream, ChartSurface& surface, const TimeZone& zone)
    : m_stream(&stream), m_surface(surface), m_zone(zone) {
    m_view.length = SpanLength(m_span);
}

void ChartController::Open() {
    if (m_stream == nullptr) return;
    if (!m_following) {
        m_stream->Add(*this);
        m_following = true;
        // The meter's mode as the window opens; the operator may pick another.
        const SampleHistory& history = m_stream->History();
        m_quantity = history.Empty() ? -1 : history.Newest().mode;
        m_live = true;
        m_columnsValid = false;
    }
    m_stale = true;
    Refresh();
}

void ChartController::Close() {
    if (m_following && m_stream != nullptr) m_stream->Remove(*this);
    m_following = false;
}

void ChartController::Detach() {
    Close();
    m_stream = nullptr;
}

bool ChartController::SetSpan(ChartSpan span) {
    const Clock::duration length = SpanLength(span);
    const bool same = span == m_span && m_live && m_view.length == length;
    m_span = span;
    if (same) return false;
    m_view.length = length;
    m_live = true;
    m_columnsValid = false;
    Changed();
    return true;
}

void ChartController::SetQuantity(int mode) {
    if (mode == m_quantity) return;
    m_quantity = mode;
    m_columnsValid = false;
    Changed();
}

void ChartController::SetLogScale(bool on) {
    if (on == m_log) return;
    m_log = on;
    Changed();
}

ViewLimits ChartController::Limits() const {
    ViewLimits limits;
    limits.shortest = kShortestView;
    limits.longest = kLongestLiveView;
    if (m_stream == nullptr || m_stream->History().Empty()) {
        limits.oldest = limits.newest = m_view.end;
        return limits;
    }
    const SampleHistory& history = m_stream->History();
    limits.newest = history.Newest().time;
    // A clock set back leaves the oldest kept sample after the newest.
    limits.oldest = std::min(history.TimeAt(0), limits.newest);
    limits.longest = std::max<Clock::duration>(limits.longest, limits.newest - limits.oldest);
    return limits;
}

// The view moved by the operator: within its limits, following the live end again when it
// reached the newest sample. A zoom about the last column lands within that column of it,
// and counts as there; a pan must reach it, or a slow drag's first pixel would snap back.
void ChartController::MoveTo(const ViewWindow& view, bool zoomed) {
    const ViewLimits limits = Limits();
    m_view = Limited(view, limits);
    const int plotWidth = m_layout.plot.width > 0 ? m_layout.plot.width : 1;
    m_live =
        m_view.end >= limits.newest - (zoomed ? m_view.length / plotWidth : Clock::duration(0));
    if (m_live) m_view.end = limits.newest;
    m_columnsValid = false;
    Changed();
}

void ChartController::ZoomAt(double factor, int x) {
    if (m_stream == nullptr) return;
    if (m_live) m_view = Limited({Limits().newest, m_view.length}, Limits());
    const Clock::time_point about =
        x < 0 || m_layout.plot.width <= 0 ? m_view.Start() + m_view.length / 2 : m_layout.TimeAt(x);
    MoveTo(ZoomAbout(m_view, factor, about, Limits()), true);
}

void ChartController::DragBy(int dx) {
    if (m_stream == nullptr || dx == 0) return;
    if (m_live) m_view = Limited({Limits().newest, m_view.length}, Limits());
    const int plotWidth = std::max(1, m_layout.plot.width);
    // No drag goes further than the samples reach, so a wild one cannot overflow the clock.
    const ViewLimits limits = Limits();
    const int most = static_cast<int>(std::min<long long>(
        1'000'000,
        static_cast<long long>(plotWidth) *
            ((limits.newest - limits.oldest) / std::max(Clock::duration(1), m_view.length) + 2)));
    dx = std::clamp(dx, -most, most);
    MoveTo(PanBy(m_view, -PixelsToTime(m_view, dx, plotWidth), limits), false);
}

bool ChartController::Key(ChartKey key) {
    if (m_stream == nullptr) return false;
    const auto pan = [&](double share) {
        if (m_live) m_view = Limited({Limits().newest, m_view.length}, Limits());
        const auto by = std::chrono::duration_cast<Clock::duration>(m_view.length * share);
        MoveTo(PanBy(m_view, by, Limits()), false);
    };
    const auto step = [&](int by) {
        m_cursor = StepCursor(m_cursor, by, m_layout.plot.width);
        m_cursorByKey = true;
        Changed();
    };
    switch (key) {
        case ChartKey::ZoomIn:
            ZoomAt(kZoomStepIn, -1);
            return true;
        case ChartKey::ZoomOut:
            ZoomAt(kZoomStepOut, -1);
            return true;
        case ChartKey::PanEarlier:
            pan(-kPanStep);
            return true;
        case ChartKey::PanLater:
            pan(kPanStep);
            return true;
        case ChartKey::FollowLive:
            if (!m_live) {
                m_live = true;
                m_columnsValid = false;
                Changed();
            }
            return true;
        case ChartKey::CursorLeft:
            step(-1);
            return true;
        case ChartKey::CursorRight:
            step(1);
            return true;
    }
    return false;
}

void ChartController::PointAt(int x, int y) {
    const ChartRect& p = m_layout.plot;
    int column = ColumnUnder(x, p);
    if (y < p.top || y >= p.top + p.height) column = -1;
    m_cursorByKey = false;
    if (column == m_cursor) return;
    m_cursor = column;
    Changed();
}

void ChartController::LeaveCursor() {
    if (m_cursorByKey || m_cursor < 0) return;
    m_cursor = -1;
    Changed();
}

ChartRequest ChartController::Request() const {
    ChartRequest request;
    request.mode = m_quantity;
    request.view = m_view;
    request.logScale = m_log;
    request.cursorColumn = m_cursor;
    return request;
}

void ChartController::MakeColumns(const SampleHistory& history, int plotWidth) {
    if (m_live) {
        const ColumnGrid grid = ColumnGrid::Covering(m_quantity, m_view.length, plotWidth);
        m_cache.emplace(grid);
        m_cache->Seed(history, grid.ColumnOf(m_view.end));
        CopyColumns(*m_cache, m_columns);
        m_latest = m_view.end;
        for (std::size_t i = 0; i < history.Size(); ++i)
            m_latest = std::max(m_latest, history.TimeAt(i));
    } else {
        m_cache.reset();
        m_columns = ColumnsFor(history, m_quantity, m_view, plotWidth);
    }
    m_columnsValid = true;
}

// The samples appended since the last layout: into the kept columns while the view follows
// the live end; a view the operator moved stays where it is, unless the ring dropped the
// samples it began with or a sample falls into its columns (a clock set back).
void ChartController::CatchUp(const SampleHistory& history) {
    const std::uint64_t added = history.Appended() - m_appended;
    m_appended = history.Appended();
    const std::size_t fresh = static_cast<std::size_t>(
        std::min<std::uint64_t>(added, static_cast<std::uint64_t>(history.Size())));
    const ViewLimits limits = Limits();
    if (m_live) {
        const ViewWindow live = Limited({limits.newest, m_view.length}, limits);
        // Since the clock was set back, the live end moves over samples taken before that
        // which the kept columns never saw: they are made again until it has passed them.
        const bool overtaking = m_latest > m_view.end;
        if (live.length != m_view.length || overtaking) m_columnsValid = false;
        m_view = live;
        m_stale = true;
        if (!m_columnsValid || !m_cache || added > fresh) {
            m_columnsValid = false;
            return;
        }
        for (std::size_t i = history.Size() - fresh; i < history.Size(); ++i) {
            const Sample s = history[i];
            m_latest = std::max(m_latest, s.time);
            if (m_cache->Grid().ColumnOf(s.time) < m_cache->EndColumn()) {
                m_columnsValid = false;  // the clock went back: the columns start again
                return;
            }
            m_cache->Append(s);
        }
        CopyColumns(*m_cache, m_columns);
        return;
    }
    const ViewWindow limited = Limited(m_view, limits);
    bool moved = !(limited == m_view);
    for (std::size_t i = history.Size() - fresh; i < history.Size() && !moved; ++i) {
        moved = m_columns.grid.ColumnOf(history.TimeAt(i)) <= m_columns.endColumn;
    }
    if (!moved) return;
    m_view = limited;
    m_columnsValid = false;
    m_stale = true;
}

bool ChartController::Relayout() {
    int width = 0;
    int height = 0;
    ChartMetrics metrics;
    if (m_stream == nullptr || !m_surface.Measure(width, height, metrics)) return false;
    const SampleHistory& history = m_stream->History();
    if (width != m_width || height != m_height || metrics.charWidth != m_metrics.charWidth ||
        metrics.lineHeight != m_metrics.lineHeight) {
        m_width = width;
        m_height = height;
        m_metrics = metrics;
        m_columnsValid = false;
        m_stale = true;
    }
    if (history.Empty()) {
        if (!m_stale) return false;
        m_layout = LayOutChart(history, Request(), width, height, metrics, m_zone);
        m_appended = history.Appended();
        m_stale = false;
        m_surface.Describe(m_layout.summary);
        return true;
    }
    if (m_quantity < 0) {
        m_quantity = history.Newest().mode;
        m_columnsValid = false;
    }
    if (history.Appended() != m_appended) CatchUp(history);
    if (!m_columnsValid) {
        m_stale = true;
        if (m_live) m_view = Limited({Limits().newest, m_view.length}, Limits());
        const int room = m_layout.plotRoom > 0 ? m_layout.plotRoom + (width - m_layout.width)
                                               : FirstPlotWidth(width, metrics);
        MakeColumns(history, std::max(1, room));
    }
    if (!m_stale) return false;
    // The plot's width follows the value labels: columns of another width are made again.
    for (int pass = 0; pass < 3; ++pass) {
        m_layout = LayOutColumns(m_columns, Request(), width, height, metrics, m_zone);
        if (m_layout.plotRoom <= 0 || m_layout.plotRoom == m_columns.grid.width) break;
        MakeColumns(history, m_layout.plotRoom);
    }
    m_stale = false;
    m_surface.Describe(m_layout.summary);
    return true;
}

void ChartController::OnSample(const Sample&) {
    if (m_surface.Showing()) Refresh();
}

}  // namespace pelmar::history
