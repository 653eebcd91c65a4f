// The chart window "График": non-modal and resizable beside the panel, fed by the tick as a
// sample sink while it is open, drawing only what the core's layout hands it.
#pragma once

#include <QWidget>

#include <array>

#include "history/chart_layout.h"
#include "history/sample.h"

class QRadioButton;

namespace pelmar {

class CPelmarDlg;

class QtChartWindow : public QWidget, public history::SampleSink {
    Q_OBJECT

public:
    // parent: the panel, so the chart takes input while the panel runs modally and goes with
    // it. The dialog must stay until Detach().
    QtChartWindow(CPelmarDlg& dialog, QWidget* parent);

    // Shows the chart (or brings it to the front) and follows the tick from now on.
    void Open();
    // The panel is ending: the chart closes and reaches for the dialog no more.
    void Detach();

    void SetSpan(history::ChartSpan span);
    history::ChartSpan Span() const { return m_span; }
    // The drawing area, whose accessible description is the chart's summary.
    QWidget* Area() const { return m_area; }
    QRadioButton* SpanButton(history::ChartSpan span) const;
    const history::ChartLayout& Layout() const { return m_view.Layout(); }

    // history::SampleSink: lays the chart out again and asks for one paint.
    void OnSample(const history::Sample& sample) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class ChartArea;
    // Lays out for the area's size; true when the layout changed.
    bool Relayout();
    void Unfollow();

    CPelmarDlg* m_dialog;
    bool m_following = false;
    history::ChartSpan m_span = history::ChartSpan::TenMinutes;
    history::ChartView m_view;
    QWidget* m_area = nullptr;  // a ChartArea
    std::array<QRadioButton*, 3> m_spanButtons{};
};

}  // namespace pelmar
