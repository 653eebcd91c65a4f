// The chart window: the span buttons, the quantity, the log scale and the picture above, the
// drawing area below; the area lays out on a new sample or a new size, paints the layout's
// primitives, and hands its wheel, mouse and keys to the controller.
#include "platform/qt/qt_chart_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <chrono>
#include <iterator>

#include "history/chart_texts.h"
#include "history/picture_name.h"
#include "panel/mode_list.h"
#include "panel/texts.h"
#include "platform/qt/picture_file_dialog.h"
#include "platform/qt/qt_chart_painter.h"
#include "platform/qt/qt_text.h"

namespace pelmar {

namespace {

constexpr int kInitialWidth = 640;
constexpr int kInitialHeight = 400;
// A wheel's notch, as Qt counts eighths of a degree; finer wheels send parts of one.
constexpr int kWheelNotch = 120;

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The dialog's title is the button's text without its ellipsis, as the record's is.
QString WithoutEllipsis(QString text) {
    if (text.endsWith(QChar(0x2026))) text.chop(1);
    return text;
}

}  // namespace

std::optional<history::ChartKey> ChartKeyOf(int key, Qt::KeyboardModifiers modifiers) {
    using history::ChartKey;
    // "+" is Shift+= on most layouts, and the keypad's keys carry their own flag.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    if ((held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) return {};
    const bool shift = (held & Qt::ShiftModifier) != 0;
    switch (key) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            return ChartKey::ZoomIn;
        case Qt::Key_Minus:
        case 0x2212:  // the minus sign, as some layouts type it
            return ChartKey::ZoomOut;
        case Qt::Key_Left:
            return shift ? ChartKey::CursorLeft : ChartKey::PanEarlier;
        case Qt::Key_Right:
            return shift ? ChartKey::CursorRight : ChartKey::PanLater;
        case Qt::Key_Home:
            if (shift) return {};
            return ChartKey::FollowLive;
        default:
            return {};
    }
}

class QtChartWindow::ChartArea : public QWidget {
public:
    explicit ChartArea(QtChartWindow& owner) : QWidget(&owner), m_owner(owner) {
        setAccessibleName(Text(history::text::kChartTitle));
        setFocusPolicy(Qt::StrongFocus);  // so a screen reader can land on the summary
        setMinimumSize(200, 120);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);  // the cursor follows the mouse without a button held
    }

protected:
    void paintEvent(QPaintEvent*) override {
        m_owner.m_chart.Relayout();
        QPainter painter(this);
        painter.setFont(font());
        PaintChart(painter, m_owner.m_chart.Layout());
    }
    void resizeEvent(QResizeEvent*) override { m_owner.m_chart.Relayout(); }

    // Whole notches zoom; a high-resolution wheel's parts add up to one first. Away from the
    // operator zooms in, about the column under the mouse.
    void wheelEvent(QWheelEvent* event) override {
        m_wheel += event->angleDelta().y();
        const int x = static_cast<int>(event->position().x());
        for (; m_wheel >= kWheelNotch; m_wheel -= kWheelNotch) {
            m_owner.m_chart.ZoomAt(history::kZoomStepIn, x);
        }
        for (; m_wheel <= -kWheelNotch; m_wheel += kWheelNotch) {
            m_owner.m_chart.ZoomAt(history::kZoomStepOut, x);
        }
        event->accept();
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
        m_dragX = static_cast<int>(event->position().x());
        setCursor(Qt::ClosedHandCursor);
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const QPoint at = event->position().toPoint();
        if (m_dragX && (event->buttons() & Qt::LeftButton) != 0) {
            if (at.x() != *m_dragX) m_owner.m_chart.DragBy(at.x() - *m_dragX);
            m_dragX = at.x();
        }
        m_owner.m_chart.PointAt(at.x(), at.y());
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
        m_dragX.reset();
        unsetCursor();
        event->accept();
    }
    void leaveEvent(QEvent*) override { m_owner.m_chart.LeaveCursor(); }

private:
    QtChartWindow& m_owner;
    int m_wheel = 0;             // eighths of a degree short of a whole notch
    std::optional<int> m_dragX;  // the mouse's column at the drag's last step
};

QtChartWindow::QtChartWindow(history::SampleStream& stream, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_chart(stream, *this),
      m_choosePicture([](QWidget* owner, const QString& proposed) {
          return ChoosePictureFile(owner, WithoutEllipsis(Text(history::text::kSavePicture)),
                                   proposed);
      }) {
    setWindowTitle(Text(history::text::kChartTitle));
    setAccessibleName(Text(history::text::kChartTitle));
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* column = new QVBoxLayout(this);
    column->addWidget(MakeControls());
    m_area = new ChartArea(*this);
    column->addWidget(m_area, 1);
    setFocusProxy(m_area);  // the keys go to the chart when the window comes forward
    resize(kInitialWidth, kInitialHeight);
}

// One row: the spans, the quantity, the log scale, the picture.
QWidget* QtChartWindow::MakeControls() {
    auto* row = new QWidget(this);
    auto* controls = new QHBoxLayout(row);
    controls->setContentsMargins(0, 0, 0, 0);
    // Radio buttons of one parent exclude each other: one span at a time.
    for (std::size_t i = 0; i < m_spanButtons.size(); ++i) {
        const history::ChartSpan span = history::kChartSpans[i];
        auto* button = new QRadioButton(Text(history::SpanLabel(span)), row);
        controls->addWidget(button);
        // Clicked, not toggled: the checked span's button, clicked again after a zoom,
        // gives back its length and the live end.
        connect(button, &QRadioButton::clicked, this, [this, span] { SetSpan(span); });
        m_spanButtons[i] = button;
    }
    m_spanButtons[0]->setChecked(true);
    controls->addSpacing(12);

    // The panel's mode names, in the panel's list order.
    auto* quantityLabel = new QLabel(Text(history::text::kQuantity), row);
    m_quantity = new QComboBox(row);
    for (const char* item : text::kModeItems) m_quantity->addItem(Text(item));
    quantityLabel->setBuddy(m_quantity);
    m_quantity->setAccessibleName(Text(history::text::kQuantity));
    controls->addWidget(quantityLabel);
    controls->addWidget(m_quantity);
    connect(m_quantity, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { m_chart.SetQuantity(ModeOfListIndex(index)); });

    m_logScale = new QCheckBox(Text(history::text::kLogScale), row);
    controls->addWidget(m_logScale);
    connect(m_logScale, &QCheckBox::toggled, this, [this](bool on) { m_chart.SetLogScale(on); });
    controls->addStretch();

    m_save = new QPushButton(Text(history::text::kSavePicture), row);
    m_save->setAutoDefault(false);
    controls->addWidget(m_save);
    connect(m_save, &QPushButton::clicked, this, [this] { SavePicture(); });
    auto* saveKey = new QShortcut(QKeySequence::Save, this);
    connect(saveKey, &QShortcut::activated, this, [this] { SavePicture(); });
    return row;
}

QWidget* QtChartWindow::Area() const {
    return m_area;
}

QRadioButton* QtChartWindow::SpanButton(history::ChartSpan span) const {
    return m_spanButtons[static_cast<std::size_t>(span)];
}

void QtChartWindow::Open() {
    if (!m_chart.Attached()) return;
    m_chart.Open();
    ShowQuantity();
    show();
    raise();
    activateWindow();
    m_area->setFocus();
}

void QtChartWindow::Detach() {
    m_chart.Detach();
    hide();
}

void QtChartWindow::SetSpan(history::ChartSpan span) {
    if (m_chart.SetSpan(span)) SpanButton(span)->setChecked(true);
}

// The list shows the quantity the controller draws; setting it raises no activation.
void QtChartWindow::ShowQuantity() {
    const int index = ModeListIndex(m_chart.Quantity());
    if (m_quantity->currentIndex() != index) m_quantity->setCurrentIndex(index);
}

QImage QtChartWindow::Picture() const {
    return m_area->grab().toImage();
}

bool QtChartWindow::SavePicture() {
    const QString proposed =
        FromUtf8(history::PictureName(std::chrono::system_clock::now(), history::SystemTimeZone()));
    const QString path = m_choosePicture(this, proposed);
    if (path.isEmpty()) return false;
    // Written aside and put in place whole: a failure leaves no cut picture behind.
    QSaveFile file(path);
    QString reason;
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
    } else {
        QImageWriter writer(&file, "png");
        if (!writer.write(Picture())) {
            reason = writer.errorString();
            file.cancelWriting();
        } else if (!file.commit()) {
            reason = file.errorString();
        }
    }
    if (reason.isEmpty()) return true;
    QMessageBox::warning(
        this, windowTitle(),
        Text(history::text::kPictureNotSaved) + path + QStringLiteral("\n") + reason);
    return false;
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

// The summary (with the cursor's reading) and then the keys, so a screen reader tells both.
// The quantity may have been settled by the first sample of a chart opened on none.
void QtChartWindow::Describe(const std::string& summary) {
    ShowQuantity();
    m_area->setAccessibleDescription(FromUtf8(summary) + QStringLiteral(". ") +
                                     Text(history::text::kKeysHelp));
}

void QtChartWindow::keyPressEvent(QKeyEvent* event) {
    if (const auto key = ChartKeyOf(event->key(), event->modifiers())) {
        if (m_chart.Key(*key)) return event->accept();
    }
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
