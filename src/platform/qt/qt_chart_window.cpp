// The chart window: the span buttons above, the drawing area below; the area lays out on a
// new sample or a new size and paints the layout's primitives.
#include "platform/qt/qt_chart_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

#include "history/chart_texts.h"
#include "platform/qt/qt_chart_painter.h"
#include "platform/qt/qt_text.h"

namespace pelmar {

namespace {

constexpr int kInitialWidth = 640;
constexpr int kInitialHeight = 360;

}  // namespace

class QtChartWindow::ChartArea : public QWidget {
public:
    explicit ChartArea(QtChartWindow& owner) : QWidget(&owner), m_owner(owner) {
        setAccessibleName(QString::fromUtf8(history::text::kChartTitle));
        setFocusPolicy(Qt::StrongFocus);  // so a screen reader can land on the summary
        setMinimumSize(200, 120);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        m_owner.m_chart.Relayout();
        QPainter painter(this);
        painter.setFont(font());
        PaintChart(painter, m_owner.m_chart.Layout());
    }
    void resizeEvent(QResizeEvent*) override { m_owner.m_chart.Relayout(); }

private:
    QtChartWindow& m_owner;
};

QtChartWindow::QtChartWindow(history::SampleStream& stream, QWidget* parent)
    : QWidget(parent, Qt::Window), m_chart(stream, *this) {
    setWindowTitle(QString::fromUtf8(history::text::kChartTitle));
    setAccessibleName(QString::fromUtf8(history::text::kChartTitle));
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* column = new QVBoxLayout(this);
    auto* spans = new QHBoxLayout;
    column->addLayout(spans);
    // Radio buttons of one parent exclude each other: one span at a time.
    for (std::size_t i = 0; i < m_spanButtons.size(); ++i) {
        const history::ChartSpan span = history::kChartSpans[i];
        auto* button = new QRadioButton(QString::fromUtf8(history::SpanLabel(span)), this);
        spans->addWidget(button);
        connect(button, &QRadioButton::toggled, this, [this, span](bool on) {
            if (on) SetSpan(span);
        });
        m_spanButtons[i] = button;
    }
    spans->addStretch();
    m_spanButtons[0]->setChecked(true);

    m_area = new ChartArea(*this);
    column->addWidget(m_area, 1);
    resize(kInitialWidth, kInitialHeight);
}

QRadioButton* QtChartWindow::SpanButton(history::ChartSpan span) const {
    return m_spanButtons[static_cast<std::size_t>(span)];
}

void QtChartWindow::Open() {
    if (!m_chart.Attached()) return;
    m_chart.Open();
    show();
    raise();
    activateWindow();
}

void QtChartWindow::Detach() {
    m_chart.Detach();
    hide();
}

void QtChartWindow::SetSpan(history::ChartSpan span) {
    if (m_chart.SetSpan(span)) SpanButton(span)->setChecked(true);
}

bool QtChartWindow::Measure(int& width, int& height, history::ChartMetrics& metrics) const {
    width = m_area->width();
    height = m_area->height();
    metrics = ChartMetricsOf(m_area->font());
    return true;
}

// Qt folds the paint requests of one pass of the loop into one.
void QtChartWindow::Repaint() {
    m_area->update();
}

void QtChartWindow::Describe(const std::string& summary) {
    m_area->setAccessibleDescription(FromUtf8(summary));
}

void QtChartWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Closing the chart hides it and stops its feed; the panel goes on as it was.
void QtChartWindow::closeEvent(QCloseEvent* event) {
    m_chart.Close();
    event->accept();
}

}  // namespace pelmar
