// The chart window "График": non-modal and resizable beside the panel. The core's chart
// controller follows the stream while it is open; the window maps its events onto it and
// paints only what the layout hands it.
#pragma once

#include <QWidget>

#include <array>

#include "history/chart_controller.h"
#include "history/sample_stream.h"

class QRadioButton;

namespace pelmar {

class QtChartWindow : public QWidget, private history::ChartSurface {
    Q_OBJECT

public:
    // parent: the panel, so the chart takes input while the panel runs modally and goes with
    // it. The stream (the dialog's) must stay until Detach().
    QtChartWindow(history::SampleStream& stream, QWidget* parent);

    // Shows the chart (or brings it to the front) and follows the tick from now on.
    void Open();
    // The panel is ending: the chart closes and reaches for the dialog no more.
    void Detach();

    void SetSpan(history::ChartSpan span);
    history::ChartSpan Span() const { return m_chart.Span(); }
    // The drawing area, whose accessible description is the chart's summary.
    QWidget* Area() const { return m_area; }
    QRadioButton* SpanButton(history::ChartSpan span) const;
    const history::ChartLayout& Layout() const { return m_chart.Layout(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class ChartArea;

    // history::ChartSurface, the drawing area.
    bool Showing() const override { return isVisible(); }
    bool Measure(int& width, int& height, history::ChartMetrics& metrics) const override;
    void Repaint() override;
    void Describe(const std::string& summary) override;

    QWidget* m_area = nullptr;  // a ChartArea
    history::ChartController m_chart;
    std::array<QRadioButton*, 3> m_spanButtons{};
};

}  // namespace pelmar
