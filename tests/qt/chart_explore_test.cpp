// Reading the chart closely in the Qt window: the wheel zooming about the mouse (whole notches,
// a fine wheel's parts added up), a drag panning and new samples then leaving the view alone,
// Home following again, the window's keys, the quantity and the log scale above the chart,
// the cursor's reading in the chart's accessible description, and the picture saved as drawn.
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "device/modes.h"
#include "history/chart_palette.h"
#include "history/chart_texts.h"
#include "history/sample_stream.h"
#include "platform/qt/qt_chart_painter.h"
#include "platform/qt/qt_chart_window.h"
#include "window_rig.h"

namespace pelmar {
namespace {

using Clock = std::chrono::system_clock;
using std::chrono::seconds;

// 2024-05-17 12:00:00 UTC.
const Clock::time_point kNoon(seconds(1'715'947'200));

history::Sample At(int second, int mode, double value, double threshold = 0.30) {
    history::Sample s;
    s.time = kNoon + seconds(second);
    s.mode = mode;
    s.value = value;
    s.threshold = threshold;
    s.background = 0.1;
    return s;
}

void Settle() {
    QApplication::processEvents();
    QTest::qWait(20);
    QApplication::processEvents();
}

// `count` samples of one mode, once a second from kNoon, with a little noise.
std::vector<history::Sample> Steady(int count, int mode = MODE_GAMMA, double value = 0.12) {
    std::vector<history::Sample> out;
    for (int i = 0; i < count; ++i) out.push_back(At(i, mode, value + (i % 5) * 0.01));
    return out;
}

// Whether `b` is `factor` times `a`, to the clock's rounding.
bool Scaled(Clock::duration a, Clock::duration b, double factor) {
    return std::abs(double(b.count()) / double(a.count()) - factor) < 1e-6;
}

// A chart window of its own over a stream the test feeds, opened on the samples and laid out.
struct ChartRig {
    explicit ChartRig(const std::vector<history::Sample>& samples = Steady(1800)) {
        for (const history::Sample& s : samples) Take(s);
        window.Open();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Settle();
    }
    void Take(const history::Sample& s) {
        stream.Take(s);
        newest = s.time;
    }
    // The next second's sample.
    void TakeNext(int mode = MODE_GAMMA, double value = 0.12) {
        Take(At(static_cast<int>(std::chrono::duration_cast<seconds>(newest - kNoon).count()) + 1,
                mode, value));
        Settle();
    }
    const history::ChartLayout& Layout() const { return window.Layout(); }
    // The part of the time axis the controller shows (the layout's ends round it to columns).
    const history::ViewWindow& View() const { return window.Controller().View(); }
    Clock::duration Length() const { return View().length; }
    QWidget* Area() const { return window.Area(); }
    QString Description() const { return Area()->accessibleDescription(); }
    // A pixel column inside the plot, `fraction` of the way across.
    int PlotX(double fraction) const {
        const history::ChartRect& plot = Layout().plot;
        return plot.left + static_cast<int>(fraction * (plot.width - 1));
    }
    int PlotMiddleY() const { return Layout().plot.top + Layout().plot.height / 2; }
    Clock::time_point TimeAt(int x) const { return Layout().TimeAt(x); }

    void Wheel(int x, int delta) {
        const QPointF at(x, PlotMiddleY());
        QWheelEvent event(at, Area()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Area(), &event);
        Settle();
    }
    void Mouse(QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held) {
        const QPointF at(x, PlotMiddleY());
        QMouseEvent event(type, at, Area()->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(Area(), &event);
        Settle();
    }
    void Drag(int fromX, int toX) {
        Mouse(QEvent::MouseButtonPress, fromX, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, (fromX + toX) / 2, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, toX, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, toX, Qt::LeftButton, Qt::NoButton);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(Area(), key, mods);
        Settle();
    }

    Clock::time_point newest;
    history::SampleStream stream;
    QtChartWindow window{stream, nullptr};
};

// What the layout's time axis moved by, in seconds, rounded.
long long SecondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::llround(std::chrono::duration<double>(b - a).count());
}

}  // namespace

class ChartExploreTest : public QObject {
    Q_OBJECT

private slots:
    void wheelZoomsAboutTheMouse();
    void aFineWheelZoomsOncePerWholeNotch();
    void dragPansAndNewSamplesLeaveTheViewAlone();
    void homeAndASpanFollowTheLiveEndAgain();
    void keyMap();
    void keysMoveTheChart();
    void quantityListSwitchesTheDrawnMode();
    void logScaleLiftsTheThresholdOffTheAxis();
    void cursorReadingInTheAccessibleDescription();
    void theCursorIsPaintedOverTheReading();
    void savesThePictureAsDrawn();
    void aPictureThatCannotBeWrittenIsSaid();
    void theSaveDialogProposesANameInTheDocumentsFolder();
};

void ChartExploreTest::wheelZoomsAboutTheMouse() {
    ChartRig rig;
    const history::ChartLayout before = rig.Layout();
    const Clock::duration length = rig.Length();
    const int x = rig.PlotX(0.25);
    const Clock::time_point under = rig.TimeAt(x);
    // The instant under the mouse keeps its column: it moves by less than a column's time.
    const auto stays = [&] {
        const Clock::duration moved = rig.TimeAt(x) - under;
        return std::chrono::abs(moved) <= rig.Layout().columnLength;
    };

    rig.Wheel(x, 120);  // one notch away from the operator: in
    QVERIFY(Scaled(length, rig.Length(), history::kZoomStepIn));
    // Both ends close in about the mouse, a quarter of the way across: the start by a third
    // as much as the end.
    QVERIFY(rig.Layout().start > before.start);
    QVERIFY(rig.Layout().end < before.end);
    const double startIn = std::chrono::duration<double>(rig.Layout().start - before.start).count();
    const double endIn = std::chrono::duration<double>(before.end - rig.Layout().end).count();
    QVERIFY2(std::abs(startIn * 3 - endIn) < 3 * 2.0,
             qPrintable(QString("%1 %2").arg(startIn).arg(endIn)));
    QVERIFY2(stays(), qPrintable(QString::number(SecondsBetween(under, rig.TimeAt(x)))));
    QVERIFY(!rig.window.Controller().FollowsLive());

    const Clock::duration in = rig.Length();
    rig.Wheel(x, -120);  // and back out
    QVERIFY(Scaled(in, rig.Length(), history::kZoomStepOut));
    QVERIFY(stays());
}

void ChartExploreTest::aFineWheelZoomsOncePerWholeNotch() {
    ChartRig rig;
    const Clock::duration before = rig.Length();
    const int x = rig.PlotX(0.5);
    for (int i = 0; i < 3; ++i) rig.Wheel(x, 30);
    QCOMPARE(rig.Length(), before);
    rig.Wheel(x, 30);
    QVERIFY(Scaled(before, rig.Length(), history::kZoomStepIn));
    // Two notches at once zoom twice.
    const Clock::duration once = rig.Length();
    rig.Wheel(x, 240);
    QVERIFY(Scaled(once, rig.Length(), history::kZoomStepIn * history::kZoomStepIn));
}

void ChartExploreTest::dragPansAndNewSamplesLeaveTheViewAlone() {
    ChartRig rig;  // half an hour of samples, ten minutes shown
    const history::ChartLayout following = rig.Layout();
    const Clock::duration length = rig.Length();
    QVERIFY(rig.window.Controller().FollowsLive());
    // The content follows the mouse: dragged right, earlier samples come in from the left.
    const int from = rig.PlotX(0.3);
    const int to = rig.PlotX(0.7);
    const Clock::time_point grabbed = rig.TimeAt(from);
    rig.Drag(from, to);
    QVERIFY(rig.Layout().end < following.end);
    QCOMPARE(rig.Length(), length);
    // The instant grabbed is under the mouse where it let go.
    QVERIFY(std::chrono::abs(rig.TimeAt(to) - grabbed) <= rig.Layout().columnLength);
    QVERIFY(!rig.window.Controller().FollowsLive());

    // Looking back: new samples do not move the view.
    const history::ChartLayout held = rig.Layout();
    for (int i = 0; i < 5; ++i) rig.TakeNext();
    QCOMPARE(rig.Layout().start, held.start);
    QCOMPARE(rig.Layout().end, held.end);

    // While following, a new sample moves the view on.
    rig.Key(Qt::Key_Home);
    const Clock::time_point end = rig.Layout().end;
    rig.TakeNext();
    QVERIFY(rig.Layout().end > end);
}

void ChartExploreTest::homeAndASpanFollowTheLiveEndAgain() {
    ChartRig rig;
    rig.Drag(rig.PlotX(0.2), rig.PlotX(0.8));
    rig.Wheel(rig.PlotX(0.5), 240);
    QVERIFY(!rig.window.Controller().FollowsLive());
    rig.Key(Qt::Key_Home);
    QVERIFY(rig.window.Controller().FollowsLive());
    QVERIFY(std::abs(SecondsBetween(rig.Layout().end, rig.newest)) <= 1);

    // The span's button, even the one already checked, gives back the span's length.
    rig.Wheel(rig.PlotX(0.5), 240);
    rig.Drag(rig.PlotX(0.2), rig.PlotX(0.8));
    QTest::mouseClick(rig.window.SpanButton(history::ChartSpan::TenMinutes), Qt::LeftButton);
    Settle();
    QCOMPARE(rig.Length(), Clock::duration(std::chrono::minutes(10)));
    QVERIFY(rig.window.Controller().FollowsLive());
}

void ChartExploreTest::keyMap() {
    using history::ChartKey;
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        std::optional<ChartKey> expected;
    };
    const Case cases[] = {
        {Qt::Key_Plus, Qt::NoModifier, ChartKey::ZoomIn},
        {Qt::Key_Plus, Qt::ShiftModifier, ChartKey::ZoomIn},  // Shift+= on most layouts
        {Qt::Key_Plus, Qt::KeypadModifier, ChartKey::ZoomIn},
        {Qt::Key_Equal, Qt::NoModifier, ChartKey::ZoomIn},
        {Qt::Key_Minus, Qt::NoModifier, ChartKey::ZoomOut},
        {Qt::Key_Minus, Qt::KeypadModifier, ChartKey::ZoomOut},
        {Qt::Key_Left, Qt::NoModifier, ChartKey::PanEarlier},
        {Qt::Key_Right, Qt::NoModifier, ChartKey::PanLater},
        {Qt::Key_Left, Qt::ShiftModifier, ChartKey::CursorLeft},
        {Qt::Key_Right, Qt::ShiftModifier, ChartKey::CursorRight},
        {Qt::Key_Home, Qt::NoModifier, ChartKey::FollowLive},
        {Qt::Key_Home, Qt::KeypadModifier, ChartKey::FollowLive},
        // Held with Ctrl or Alt they are the system's, not the chart's.
        {Qt::Key_Plus, Qt::ControlModifier, std::nullopt},
        {Qt::Key_Minus, Qt::AltModifier, std::nullopt},
        {Qt::Key_Left, Qt::ControlModifier, std::nullopt},
        {Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier, std::nullopt},
        {Qt::Key_Home, Qt::ShiftModifier, std::nullopt},
        {Qt::Key_Up, Qt::NoModifier, std::nullopt},
        {Qt::Key_S, Qt::NoModifier, std::nullopt},
        {Qt::Key_Escape, Qt::NoModifier, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<ChartKey> got = ChartKeyOf(c.key, c.mods);
        QVERIFY2(got == c.expected, qPrintable(QKeySequence(c.key | c.mods).toString()));
    }
}

void ChartExploreTest::keysMoveTheChart() {
    ChartRig rig;
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    QCOMPARE(QApplication::focusWidget(), rig.Area());
    const Clock::duration length = rig.Length();
    const Clock::time_point live = rig.View().end;

    rig.Key(Qt::Key_Plus, Qt::KeypadModifier);
    QVERIFY(Scaled(length, rig.Length(), history::kZoomStepIn));
    rig.Key(Qt::Key_Minus);
    QCOMPARE(rig.Length(), length);
    rig.Key(Qt::Key_Equal);
    QVERIFY(rig.Length() < length);

    // A key zooms about the middle: the view leaves the live end.
    QVERIFY(!rig.window.Controller().FollowsLive());
    const Clock::time_point end = rig.View().end;
    rig.Key(Qt::Key_Left);
    QVERIFY(rig.View().end < end);
    QVERIFY(Scaled(rig.Length(), end - rig.View().end, history::kPanStep));
    const Clock::time_point earlier = rig.View().end;
    rig.Key(Qt::Key_Right);
    QCOMPARE(rig.View().end, end);
    QVERIFY(rig.View().end > earlier);
    rig.Key(Qt::Key_Home);
    QVERIFY(rig.window.Controller().FollowsLive());
    QCOMPARE(rig.View().end, live);

    // The panel's Escape still closes the chart.
    rig.Key(Qt::Key_Escape);
    QVERIFY(!rig.window.isVisible());
}

void ChartExploreTest::quantityListSwitchesTheDrawnMode() {
    // Gamma, then the meter switched to search: the chart opens on search.
    std::vector<history::Sample> samples;
    for (int i = 0; i < 300; ++i) samples.push_back(At(i, MODE_GAMMA, 0.12 + (i % 3) * 0.01));
    for (int i = 300; i < 600; ++i) samples.push_back(At(i, MODE_SEARCH, 40));
    ChartRig rig(samples);
    QComboBox* box = rig.window.QuantityBox();
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    QCOMPARE(items, (QStringList{"Гамма", "Доза", "Бета", "Альфа", "Поиск"}));
    QCOMPARE(box->currentText(), QStringLiteral("Поиск"));
    QCOMPARE(rig.window.Controller().Quantity(), MODE_SEARCH);
    QCOMPARE(rig.Layout().figures.count, std::size_t{300});
    QCOMPARE(rig.Layout().figures.maximum, 40.0);

    // The operator picks gamma with the keyboard: the gamma history is drawn, search is a gap.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    Settle();
    QCOMPARE(box->currentText(), QStringLiteral("Гамма"));
    QCOMPARE(rig.window.Controller().Quantity(), MODE_GAMMA);
    QCOMPARE(rig.Layout().figures.count, std::size_t{300});
    QCOMPARE(rig.Layout().figures.maximum, 0.14);
    QVERIFY2(rig.Description().contains(QStringLiteral("мкЗв/ч")), qPrintable(rig.Description()));

    // The meter's own mode stays with the meter: a search sample draws nothing new.
    const std::size_t drawn = rig.Layout().figures.count;
    rig.TakeNext(MODE_SEARCH, 40);
    QCOMPARE(rig.Layout().figures.count, drawn);
    QCOMPARE(box->currentText(), QStringLiteral("Гамма"));

    // A chart opened before the first sample shows that sample's mode once it comes.
    ChartRig empty(std::vector<history::Sample>{});
    QCOMPARE(empty.window.QuantityBox()->currentIndex(), -1);
    empty.Take(At(0, MODE_ALPHA, 3));
    Settle();
    QCOMPARE(empty.window.QuantityBox()->currentText(), QStringLiteral("Альфа"));
    QCOMPARE(empty.Layout().figures.count, std::size_t{1});
}

void ChartExploreTest::logScaleLiftsTheThresholdOffTheAxis() {
    // 25 мкЗв/ч over a 0.30 threshold and a 0.1 background: flat on a linear axis.
    ChartRig rig(Steady(600, MODE_GAMMA, 25));
    const history::ChartRect plot = rig.Layout().plot;
    const int bottom = plot.top + plot.height - 1;
    QVERIFY(bottom - rig.Layout().ValueY(0.30) < plot.height / 20);
    QVERIFY(!rig.window.LogScaleBox()->isChecked());
    QCOMPARE(rig.window.LogScaleBox()->text(), QStringLiteral("Логарифмическая шкала"));

    QTest::mouseClick(rig.window.LogScaleBox(), Qt::LeftButton);
    Settle();
    QVERIFY(rig.window.Controller().LogScale());
    QVERIFY2(bottom - rig.Layout().ValueY(0.30) > plot.height / 5,
             qPrintable(QString::number(rig.Layout().ValueY(0.30))));
    QVERIFY(bottom - rig.Layout().ValueY(0.1) > plot.height / 10);
    // Decade ticks: the axis' texts hold 0.1, 1 and 10.
    QStringList texts;
    for (const history::ChartText& t : rig.Layout().texts) texts << QString::fromStdString(t.text);
    for (const char* decade : {"0.1", "1", "10"}) {
        QVERIFY2(texts.contains(QString::fromUtf8(decade)), qPrintable(texts.join('|')));
    }

    QTest::keyClick(rig.window.LogScaleBox(), Qt::Key_Space);
    Settle();
    QVERIFY(!rig.window.Controller().LogScale());
    QVERIFY(bottom - rig.Layout().ValueY(0.30) < plot.height / 20);
}

void ChartExploreTest::cursorReadingInTheAccessibleDescription() {
    ChartRig rig;
    const QString keys = QString::fromUtf8(history::text::kKeysHelp);
    QVERIFY2(rig.Description().endsWith(keys), qPrintable(rig.Description()));
    QVERIFY(rig.Layout().cursorText.empty());

    // The mouse over the plot reads the column under it: at the hour's span a column holds
    // several polls, so it reads their times and their least and greatest values.
    rig.window.SetSpan(history::ChartSpan::OneHour);
    Settle();
    rig.Mouse(QEvent::MouseMove, rig.PlotX(0.75), Qt::NoButton, Qt::NoButton);
    const QString reading = QString::fromStdString(rig.Layout().cursorText);
    QVERIFY2(
        QRegularExpression(
            QStringLiteral("^\\d\\d:\\d\\d:\\d\\d–\\d\\d:\\d\\d:\\d\\d, 0\\.1\\d–0\\.1\\d мкЗв/ч$"))
            .match(reading)
            .hasMatch(),
        qPrintable(reading));
    QVERIFY2(rig.Description().contains(reading), qPrintable(rig.Description()));
    QVERIFY(rig.Description().endsWith(keys));

    // Leaving the area takes the cursor away.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(rig.Area(), &leave);
    Settle();
    QVERIFY(rig.Layout().cursorText.empty());
    QVERIFY(!rig.Description().contains(reading));

    // The keys walk it column by column: from none, Shift+→ starts at the first column.
    rig.Key(Qt::Key_Right, Qt::ShiftModifier);
    const QString first = QString::fromStdString(rig.Layout().cursorText);
    QVERIFY(!first.isEmpty());
    QVERIFY(rig.Description().contains(first));
    rig.Key(Qt::Key_Right, Qt::ShiftModifier);
    const QString second = QString::fromStdString(rig.Layout().cursorText);
    QVERIFY2(second != first, qPrintable(second));
    rig.Key(Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(QString::fromStdString(rig.Layout().cursorText), first);
    // The key-driven cursor is drawn: some line of the cursor's ink.
    bool drawn = false;
    for (const history::ChartLine& l : rig.Layout().lines) drawn |= l.ink == history::Ink::Cursor;
    QVERIFY(drawn);
}

void ChartExploreTest::theCursorIsPaintedOverTheReading() {
    using history::Fill;
    using history::Ink;
    // The layout lists the cursor's box among the rectangles (drawn first) and its line among
    // the lines: a reading line through both must not cover them.
    history::ChartLayout layout;
    layout.width = 40;
    layout.height = 30;
    layout.rects = {{0, 0, 40, 30, Fill::Plot}, {20, 2, 15, 8, Fill::CursorLabel}};
    layout.lines = {
        {10, 0, 10, 29, Ink::Cursor}, {0, 5, 39, 5, Ink::Reading}, {0, 20, 39, 20, Ink::Reading}};
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    PaintChart(painter, layout);
    painter.end();
    const auto colour = [](history::Rgb c) { return qRgb(c.r, c.g, c.b); };
    QCOMPARE(image.pixel(10, 20), colour(history::RgbOf(Ink::Cursor)));       // the crossing
    QCOMPARE(image.pixel(25, 5), colour(history::RgbOf(Fill::CursorLabel)));  // inside the box
    QCOMPARE(image.pixel(5, 20), colour(history::RgbOf(Ink::Reading)));
    QCOMPARE(image.pixel(5, 10), colour(history::RgbOf(Fill::Plot)));
}

void ChartExploreTest::savesThePictureAsDrawn() {
    ChartRig rig;
    rig.Wheel(rig.PlotX(0.5), 120);
    rig.Mouse(QEvent::MouseMove, rig.PlotX(0.4), Qt::NoButton, Qt::NoButton);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chart.png"));
    QStringList proposed;
    rig.window.SetPictureChooser([&](QWidget* parent, const QString& name) {
        proposed << name;
        return parent == &rig.window ? path : QString();
    });

    QTest::mouseClick(rig.window.SaveButton(), Qt::LeftButton);
    Settle();
    QCOMPARE(rig.window.SaveButton()->text(), QStringLiteral("Сохранить рисунок…"));
    QCOMPARE(proposed.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^pelmar-chart-\\d{4}-\\d\\d-\\d\\d-\\d{4}\\.png$"))
                 .match(proposed[0])
                 .hasMatch(),
             qPrintable(proposed[0]));
    QImage saved(path, "PNG");
    QVERIFY(!saved.isNull());
    QCOMPARE(saved.size(), rig.Area()->size() * rig.Area()->devicePixelRatio());
    // The chart as drawn, cursor and all: the same pixels as the area shows.
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
             rig.window.Picture().convertToFormat(QImage::Format_RGB32));

    // Ctrl+S asks too; a cancel writes nothing.
    QVERIFY(QFile::remove(path));
    rig.window.SetPictureChooser([&](QWidget*, const QString& name) {
        proposed << name;
        return QString();
    });
    QTest::keyClick(rig.Area(), Qt::Key_S, Qt::ControlModifier);
    Settle();
    QCOMPARE(proposed.size(), 2);
    QVERIFY(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

void ChartExploreTest::aPictureThatCannotBeWrittenIsSaid() {
    ChartRig rig;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("no-such-folder/chart.png"));
    rig.window.SetPictureChooser([&](QWidget*, const QString&) { return path; });
    BoxAnswerer answerer(QMessageBox::Ok);
    QVERIFY(!rig.window.SavePicture());
    QCOMPARE(answerer.Seen().size(), std::size_t{1});
    const BoxSeen& box = answerer.Seen()[0];
    QCOMPARE(box.icon, QMessageBox::Warning);
    QVERIFY2(box.text.startsWith(QString::fromUtf8(history::text::kPictureNotSaved)),
             qPrintable(box.text));
    QVERIFY2(box.text.contains(path), qPrintable(box.text));
    // The system's reason follows the path.
    QVERIFY2(box.text.section('\n', -1).size() > 3, qPrintable(box.text));
    QVERIFY(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    QVERIFY(rig.window.isVisible());
}

void ChartExploreTest::theSaveDialogProposesANameInTheDocumentsFolder() {
    ChartRig rig;
    QString title, folder;
    QStringList files, filters;
    bool looked = false;
    std::function<void()> look = [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return QTimer::singleShot(10, look);  // not up yet
        looked = true;
        title = dialog->windowTitle();
        folder = dialog->directory().absolutePath();
        files = dialog->selectedFiles();
        filters = dialog->nameFilters();
        dialog->reject();
    };
    QTimer::singleShot(0, look);
    QVERIFY(!rig.window.SavePicture());
    QVERIFY(looked);
    QCOMPARE(title, QStringLiteral("Сохранить рисунок"));
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty() || !QDir(documents).exists()) documents = QDir::homePath();
    QCOMPARE(folder, QDir(documents).absolutePath());
    QCOMPARE(files.size(), 1);
    QVERIFY2(files[0].contains(QRegularExpression(QStringLiteral("/pelmar-chart-[-0-9]+\\.png$"))),
             qPrintable(files[0]));
    QCOMPARE(filters, QStringList{QStringLiteral("PNG (*.png)")});
    QVERIFY(!QFile::exists(files[0]));
}

}  // namespace pelmar

QTEST_MAIN(pelmar::ChartExploreTest)
#include "chart_explore_test.moc"
