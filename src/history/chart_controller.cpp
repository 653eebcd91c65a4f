// The chart's state between the stream and a window.
#include "history/chart_controller.h"

namespace pelmar::history {

ChartController::ChartController(SampleStream& stream, ChartSurface& surface, const TimeZone& zone)
    : m_stream(&stream), m_surface(surface), m_zone(zone) {}

void ChartController::Open() {
    if (m_stream == nullptr) return;
    if (!m_following) {
        m_stream->Add(*this);
        m_following = true;
    }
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
    if (span == m_span) return false;
    m_span = span;
    Refresh();
    return true;
}

bool ChartController::Relayout() {
    int width = 0;
    int height = 0;
    ChartMetrics metrics;
    if (m_stream == nullptr || !m_surface.Measure(width, height, metrics)) return false;
    const bool changed = m_view.Update(m_stream->History(), m_span, width, height, metrics, m_zone);
    if (changed) m_surface.Describe(m_view.Layout().summary);
    return changed;
}

void ChartController::OnSample(const Sample&) {
    if (m_surface.Showing()) Refresh();
}

}  // namespace pelmar::history
