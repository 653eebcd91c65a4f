// The chart as a window shows it, in the core: the span, the part of the history shown (the
// span up to the live end), whether it follows the stream, and what a new sample does. A
// window maps its events onto this and paints the layout; both windows share it.
#pragma once

#include <string>

#include "history/chart_layout.h"
#include "history/sample_stream.h"
#include "history/time_zone.h"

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

class ChartController : public SampleSink {
public:
    // The stream must stay until Detach(); the surface as long as the controller.
    ChartController(SampleStream& stream, ChartSurface& surface,
                    const TimeZone& zone = SystemTimeZone());
    ChartController(const ChartController&) = delete;
    ChartController& operator=(const ChartController&) = delete;

    // The window opens: the chart follows the stream's new samples from now on.
    void Open();
    // The window closes: it follows no more, and keeps its span.
    void Close();
    // The panel is ending: the stream is reached no more.
    void Detach();
    bool Attached() const { return m_stream != nullptr; }
    bool Following() const { return m_following; }

    // False when it was the span already; otherwise laid out again and repainted.
    bool SetSpan(ChartSpan span);
    ChartSpan Span() const { return m_span; }

    // Lays out for the surface's size, as a paint or a resize needs; true when it changed.
    bool Relayout();
    const ChartLayout& Layout() const { return m_view.Layout(); }

    // SampleSink: a new sample at the live end, drawn once per tick while on screen.
    void OnSample(const Sample& sample) override;

private:
    void Refresh() {
        if (Relayout()) m_surface.Repaint();
    }

    SampleStream* m_stream;
    ChartSurface& m_surface;
    const TimeZone& m_zone;
    bool m_following = false;
    ChartSpan m_span = ChartSpan::TenMinutes;
    ChartView m_view;
};

}  // namespace pelmar::history
