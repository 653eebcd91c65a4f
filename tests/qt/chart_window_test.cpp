// The chart window and the panel's menu on the Qt window: F2, the right button, Shift+F10
// and the Menu key; the chart following the tick with one paint per new sample and none
// without; Escape and the close box closing it alone; the panel's exit closing it; the
// About box; the names a screen reader reads.
#include <QAccessible>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

#include <functional>

#include "history/chart_layout.h"
#include "panel/panel_menu.h"
#include "platform/qt/qt_chart_window.h"
#include "res/control_ids.h"
#include "window_rig.h"

namespace pelmar {
namespace {

void Settle() {
    QApplication::processEvents();
    QTest::qWait(30);
    QApplication::processEvents();
}

// Connected and shown, with the timer stopped so only the test ticks.
void ShowIdle(WindowRig& rig) {
    rig.ConnectAndShow();
    rig.window.KillTimer(ID_REFRESH_TIMER);
    Settle();
}

class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

struct MenuSeen {
    QStringList texts;
    QStringList keys;  // the shortcut each shows beside its text, empty where none shows
    std::vector<bool> checkable, enabled;
};

// Runs `open`, which opens the panel's menu; once it shows, notes its items and picks the
// one with `pick` as its text (none: Escape leaves the menu).
MenuSeen InMenu(const std::function<void()>& open, const QString& pick = {}) {
    MenuSeen seen;
    bool looked = false;
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        looked = true;
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions()) {
            seen.texts << a->text();
            seen.keys << (a->isShortcutVisibleInContextMenu() ? a->shortcut().toString()
                                                              : QString());
            seen.checkable.push_back(a->isCheckable());
            seen.enabled.push_back(a->isEnabled());
            if (a->text() == pick) chosen = a;
        }
        if (chosen != nullptr) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    open();
    Settle();
    if (!looked) qWarning("no menu showed");
    return seen;
}

void PressOnPanel(WindowRig& rig, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &rig.window, key, mods);
}

}  // namespace

class ChartWindowTest : public QObject {
    Q_OBJECT

private slots:
    void f2OpensTheChartBesideThePanel();
    void menuOpensByButtonShiftF10AndMenuKey();
    void menuItemsOpenChartAndAbout();
    void chartFollowsTheTickOnePaintPerSample();
    void escapeAndCloseBoxCloseOnlyTheChart();
    void panelExitClosesTheChart();
    void spanButtonsAndSummary();
};

void ChartWindowTest::f2OpensTheChartBesideThePanel() {
    WindowRig rig;
    ShowIdle(rig);
    const std::vector<std::string> before = rig.Commands();
    PressOnPanel(rig, Qt::Key_F2);
    Settle();
    QtChartWindow* chart = rig.window.Chart();
    QVERIFY(chart != nullptr);
    QVERIFY(chart->isVisible());
    QCOMPARE(chart->windowTitle(), QStringLiteral("График"));
    QCOMPARE(chart->accessibleName(), QStringLiteral("График"));
    QVERIFY(chart->isWindow());
    QVERIFY(!chart->isModal());
    // Resizable: no fixed size.
    QVERIFY(chart->minimumSize() != chart->maximumSize());
    QVERIFY(rig.window.isVisible());
    QCOMPARE(rig.Commands(), before);
    // F2 again brings the same chart forward.
    PressOnPanel(rig, Qt::Key_F2);
    Settle();
    QCOMPARE(rig.window.Chart(), chart);
}

void ChartWindowTest::menuOpensByButtonShiftF10AndMenuKey() {
    WindowRig rig;
    ShowIdle(rig);
    const QStringList items = {QStringLiteral("График…"), QStringLiteral("Записывать в файл…"),
                               QStringLiteral("Открыть запись…"), QStringLiteral("О программе…")};
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"right button",
         [&] {
             QWidget* label = rig.Widget(IDC_VALUE_UNIT);
             QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                     label->mapToGlobal(QPoint(2, 2)));
             QApplication::sendEvent(label, &event);
         }},
        {"Shift+F10", [&] { PressOnPanel(rig, Qt::Key_F10, Qt::ShiftModifier); }},
        {"Menu key", [&] { PressOnPanel(rig, Qt::Key_Menu); }},
    };
    for (const auto& [what, open] : ways) {
        const MenuSeen seen = InMenu(open);
        QVERIFY2(seen.texts == items, what);
        QCOMPARE(seen.keys, (QStringList{QStringLiteral("F2"), QString(), QString(), QString()}));
        QCOMPARE(seen.checkable, (std::vector<bool>{false, true, false, false}));
        // The rig gives the panel no files to record into: the item is there, disabled.
        QCOMPARE(seen.enabled, (std::vector<bool>{true, false, true, true}));
    }
    QVERIFY(rig.window.Chart() == nullptr);
    QVERIFY(rig.window.isVisible());
}

void ChartWindowTest::menuItemsOpenChartAndAbout() {
    WindowRig rig;
    ShowIdle(rig);
    {
        BoxAnswerer answerer(QMessageBox::Ok);
        InMenu([&] { PressOnPanel(rig, Qt::Key_F10, Qt::ShiftModifier); },
               QStringLiteral("О программе…"));
        QTRY_COMPARE(answerer.Seen().size(), std::size_t{1});
        const BoxSeen& box = answerer.Seen()[0];
        QCOMPARE(box.caption, QStringLiteral("О программе"));
        QCOMPARE(box.icon, QMessageBox::Information);
        QVERIFY2(box.text.startsWith(QStringLiteral("pelmar ")), qPrintable(box.text));
        QVERIFY(box.text.contains(QStringLiteral("Лицензия: MIT")));
        QVERIFY(box.text.contains(QStringLiteral("Прибор: ") + rig.window.windowTitle()));
        QVERIFY(box.text.contains(QStringLiteral("Запись в файл: не ведётся")));
    }
    QVERIFY(rig.window.isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));

    InMenu([&] { PressOnPanel(rig, Qt::Key_Menu); }, QStringLiteral("График…"));
    QVERIFY(rig.window.Chart() != nullptr);
    QVERIFY(rig.window.Chart()->isVisible());
}

void ChartWindowTest::chartFollowsTheTickOnePaintPerSample() {
    WindowRig rig;
    ShowIdle(rig);
    rig.dialog->OnTimer(ID_REFRESH_TIMER);
    rig.dialog->OnNotify(Notification::Command, IDM_CHART);
    QtChartWindow* chart = rig.window.Chart();
    QVERIFY(QTest::qWaitForWindowExposed(chart));
    Settle();
    PaintCount count(chart->Area());

    // Operator refreshes take no sample: nothing to draw.
    for (int i = 0; i < 3; ++i) rig.dialog->RefreshPanel();
    Settle();
    QCOMPARE(count.paints, 0);

    // Each tick's sample draws the chart once.
    const char* rates[] = {"0.20", "0.35", "0.50"};
    for (const char* rate : rates) {
        rig.drives.SetStatus('E', StatusRecord::Full().Set('d', rate).Text());
        rig.dialog->OnTimer(ID_REFRESH_TIMER);
        Settle();
    }
    QCOMPARE(count.paints, 3);
    QCOMPARE(chart->Layout().figures.last, 0.50);
    QCOMPARE(chart->Layout().figures.count, std::size_t{4});

    // Two ticks in one pass of the event loop: one paint.
    rig.dialog->OnTimer(ID_REFRESH_TIMER);
    rig.dialog->OnTimer(ID_REFRESH_TIMER);
    Settle();
    QCOMPARE(count.paints, 4);
}

void ChartWindowTest::escapeAndCloseBoxCloseOnlyTheChart() {
    const std::vector<std::pair<const char*, std::function<void(QtChartWindow*)>>> ways = {
        {"Escape", [](QtChartWindow* c) { QTest::keyClick(c, Qt::Key_Escape); }},
        {"close box", [](QtChartWindow* c) { c->close(); }},
    };
    for (const auto& [what, close] : ways) {
        WindowRig rig;
        ShowIdle(rig);
        rig.dialog->OnNotify(Notification::Command, IDM_CHART);
        QtChartWindow* chart = rig.window.Chart();
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        const std::vector<std::string> before = rig.Commands();
        close(chart);
        Settle();
        QVERIFY2(!chart->isVisible(), what);
        QVERIFY2(rig.window.isVisible(), what);
        QVERIFY2(rig.Commands() == before, what);
        // Closed, it follows the tick no more.
        PaintCount count(chart->Area());
        const std::size_t drawn = chart->Layout().figures.count;
        rig.dialog->OnTimer(ID_REFRESH_TIMER);
        Settle();
        QCOMPARE(count.paints, 0);
        QCOMPARE(chart->Layout().figures.count, drawn);
        // Opened again, it shows the samples taken meanwhile.
        rig.dialog->OnNotify(Notification::Command, IDM_CHART);
        Settle();
        QVERIFY(chart->isVisible());
        QCOMPARE(chart->Layout().figures.count, rig.dialog->m_stream.History().Size());
    }
}

void ChartWindowTest::panelExitClosesTheChart() {
    WindowRig rig;
    ShowIdle(rig);
    rig.dialog->OnTimer(ID_REFRESH_TIMER);
    rig.dialog->OnNotify(Notification::Command, IDM_CHART);
    QtChartWindow* chart = rig.window.Chart();
    QVERIFY(QTest::qWaitForWindowExposed(chart));
    rig.dialog->OnNotify(Notification::Clicked, IDCANCEL);
    Settle();
    QVERIFY(!chart->isVisible());
    // The dialog is gone before the window; the chart must not reach for it.
    rig.dialog.reset();
    chart->show();
    Settle();
    chart->close();
}

void ChartWindowTest::spanButtonsAndSummary() {
    WindowRig rig;
    ShowIdle(rig);
    rig.dialog->OnTimer(ID_REFRESH_TIMER);
    rig.dialog->OnNotify(Notification::Command, IDM_CHART);
    QtChartWindow* chart = rig.window.Chart();
    QVERIFY(QTest::qWaitForWindowExposed(chart));
    Settle();
    QCOMPARE(chart->Area()->accessibleName(), QStringLiteral("График"));
    QVERIFY2(chart->Area()->accessibleDescription().startsWith(
                 QStringLiteral("График за 10 мин: последнее значение 0.11 мкЗв/ч")),
             qPrintable(chart->Area()->accessibleDescription()));
    QVERIFY(chart->SpanButton(history::ChartSpan::TenMinutes)->isChecked());
    QTest::mouseClick(chart->SpanButton(history::ChartSpan::OneDay), Qt::LeftButton);
    Settle();
    QCOMPARE(chart->Span(), history::ChartSpan::OneDay);
    QVERIFY(chart->Area()->accessibleDescription().startsWith(QStringLiteral("График за 24 ч")));
    // The span buttons take the keyboard too.
    chart->SpanButton(history::ChartSpan::OneHour)->setFocus();
    QTest::keyClick(chart->SpanButton(history::ChartSpan::OneHour), Qt::Key_Space);
    Settle();
    QCOMPARE(chart->Span(), history::ChartSpan::OneHour);
}

}  // namespace pelmar

QTEST_MAIN(pelmar::ChartWindowTest)
#include "chart_window_test.moc"
