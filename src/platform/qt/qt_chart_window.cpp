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
#include "history/time_zone.h"
#include "panel/cpelmar_dlg.h"
#include "platform/qt/qt_chart_painter.h"

namespace pelmar {

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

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
        m_owner.Relayout();
        QPainter painter(this);
        painter.setFont(font());
        PaintChart(painter, m_owner.m_view.Layout());
    }
    void resizeEvent(QResizeEvent*) override { m_owner.Relayout(); }

private:
    QtChartWindow& m_owner;
};

QtChartWindow::QtChartWindow(CPelmarDlg& dialog, QWidget* parent)
    : QWidget(parent, Qt::Window), m_dialog(&dialog) {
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
    if (m_dialog == nullptr) return;
    if (!m_following) {
        m_dialog->m_stream.Add(*this);
        m_following = true;
    }
    Relayout();
    show();
    raise();
    activateWindow();
}

void QtChartWindow::Detach() {
    Unfollow();
    m_dialog = nullptr;
    hide();
}

void QtChartWindow::Unfollow() {
    if (m_following && m_dialog != nullptr) m_dialog->m_stream.Remove(*this);
    m_following = false;
}

void QtChartWindow::SetSpan(history::ChartSpan span) {
    if (span == m_span) return;
    m_span = span;
    SpanButton(span)->setChecked(true);
    if (Relayout()) m_area->update();
}

bool QtChartWindow::Relayout() {
    if (m_dialog == nullptr) return false;
    const bool changed =
        m_view.Update(m_dialog->m_stream.History(), m_span, m_area->width(), m_area->height(),
                      ChartMetricsOf(m_area->font()), history::SystemTimeZone());
    if (changed) m_area->setAccessibleDescription(FromUtf8(m_view.Layout().summary));
    return changed;
}

void QtChartWindow::OnSample(const history::Sample&) {
    // Laid out once per tick; Qt folds the paint requests of one pass of the loop into one.
    if (isVisible() && Relayout()) m_area->update();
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
    Unfollow();
    event->accept();
}

}  // namespace pelmar
