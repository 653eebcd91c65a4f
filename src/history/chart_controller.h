// The chart as a window shows it, in the core: the quantity, the part of the history shown
// (zoomed, panned, or following the live end), the scale, the cursor, and what a new sample
// does. A window maps its events onto this and paints the layout; both windows share it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "history/chart_layout.h"
#include "history/column_cache.h"
#include "history/sample_stream.h"
#include "history/time_zone.h"
#include "history/view_window.h"

namespace pelmar::history {

// A window's drawing area as the controller needs it.
class ChartSurface {
public:
    virtual ~ChartSurface() = default;
    // On screen now: a sample then lays the chart out and asks for a paint.
    virtual bool Showing() const = 0;
    // The area's size in pixels and its font; false while there is no area yet.
    virtual bool Measure(int& width, int& height, ChartMetrics& metrics) const = 0;
    // Asks for one paint; the window system folds the requests of one pass into one.
    virtual void Repaint() = 0;
    // The chart's summary, for a screen reader, whenever the layout changed.
    virtual void Describe(const std::string& summary) = 0;
};

// The keys of the chart window, as each window maps its own key codes onto them.
enum class ChartKey {
    ZoomIn,       // + (also keypad +, =)
    ZoomOut,      // − (also keypad −)
    PanEarlier,   // ←
    PanLater,     // →
    FollowLive,   // Home: the view's end back at the newest sample, following it again
    CursorLeft,   // Shift+←: the cursor one pixel column left (appears at the last column)
    CursorRight,  // Shift+→: one column right (appears at the first column)
};

// One notch of the wheel turned away from the operator zooms in by this, towards them out by
// the other; + and − the same.
inline constexpr double kZoomStepIn = 0.8;
inline constexpr double kZoomStepOut = 1.25;
// A key's pan: this share of the view's length.
inline constexpr double kPanStep = 0.1;
// The shortest view; the longest is a day or all the samples there are, whichever is longer.
inline constexpr std::chrono::minutes kShortestView{1};
inline constexpr std::chrono::hours kLongestLiveView{24};

class ChartController : public SampleSink {
public:
    // The stream must stay until Detach(); the surface as long as the controller.
    ChartController(SampleStream& stream, ChartSurface& surface,
                    const TimeZone& zone = SystemTimeZone());
    ChartController(const ChartController&) = delete;
    ChartController& operator=(const ChartController&) = delete;

    // The window opens: the chart follows the stream's new samples from now on, showing the
    // newest sample's mode until the operator picks a quantity.
    void Open();
    // The window closes: it follows no more, and keeps its span.
    void Close();
    // The panel is ending: the stream is reached no more.
    void Detach();
    bool Attached() const { return m_stream != nullptr; }
    // Whether the window is open and fed the stream's samples.
    bool Following() const { return m_following; }

    // A preset: the view's length becomes the span and it follows the live end again. False
    // when that is what it showed already; otherwise laid out again and repainted. Span()
    // reports the last preset chosen.
    bool SetSpan(ChartSpan span);
    ChartSpan Span() const { return m_span; }

    // The quantity drawn: a mode number (MODE_SEARCH .. MODE_BETA). Until set, the newest
    // sample's mode at Open(); samples of other modes are gaps.
    void SetQuantity(int mode);
    int Quantity() const { return m_quantity; }

    // The value axis in decades.
    void SetLogScale(bool on);
    bool LogScale() const { return m_log; }

    // Zoom by `factor` (< 1 in, > 1 out) about window pixel column x of the drawing area (the
    // layout's coordinates); x < 0 (a key) zooms about the view's centre.
    void ZoomAt(double factor, int x);
    // A mouse drag moved by dx pixels since the last call: the content follows the mouse
    // (dx > 0 shows earlier samples).
    void DragBy(int dx);
    // A key of the chart; false when the key means nothing to the chart (the window passes
    // it on).
    bool Key(ChartKey key);
    // Whether the view's right end follows the newest sample (true after Open, SetSpan, Home).
    bool FollowsLive() const { return m_live; }
    // The part of the time axis shown.
    const ViewWindow& View() const { return m_view; }

    // The mouse is over window pixel (x, y) of the area: the cursor at that column, or none
    // when off the plot. LeaveCursor: the mouse left the area (a key-driven cursor stays
    // until the mouse moves over the area).
    void PointAt(int x, int y);
    void LeaveCursor();
    // The cursor's column of the plot, -1 for none.
    int CursorColumn() const { return m_cursor; }

    // Lays out for the surface's size, as a paint or a resize needs; true when it changed.
    bool Relayout();
    const ChartLayout& Layout() const { return m_layout; }

    // SampleSink: a new sample at the live end, drawn once per tick while on screen.
    void OnSample(const Sample& sample) override;

private:
    void Refresh() {
        if (Relayout()) m_surface.Repaint();
    }
    // Something the layout shows changed: laid out again at the next Relayout.
    void Changed() {
        m_stale = true;
        Refresh();
    }
    ViewLimits Limits() const;
    void MoveTo(const ViewWindow& view, bool zoomed);
    void CatchUp(const SampleHistory& history);
    void MakeColumns(const SampleHistory& history, int plotWidth);
    ChartRequest Request() const;

    SampleStream* m_stream;
    ChartSurface& m_surface;
    const TimeZone& m_zone;
    bool m_following = false;
    ChartSpan m_span = ChartSpan::TenMinutes;
    int m_quantity = -1;  // none yet: the newest sample's, once there is one
    bool m_log = false;
    ViewWindow m_view;
    bool m_live = true;
    int m_cursor = -1;
    bool m_cursorByKey = false;

    // What the layout was made from, and when it has to be made again.
    bool m_stale = true;          // the layout, from the columns
    bool m_columnsValid = false;  // the columns, from the history
    std::uint64_t m_appended = 0;
    int m_width = 0, m_height = 0;
    ChartMetrics m_metrics;
    // The live view's columns kept from tick to tick; a moved view's made once.
    std::optional<ColumnCache> m_cache;
    // The latest time of the history's samples, which after a clock set back lies past the
    // live end.
    std::chrono::system_clock::time_point m_latest;
    ChartColumns m_columns;
    ChartLayout m_layout;
};

}  // namespace pelmar::history
