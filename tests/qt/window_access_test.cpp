// What the window gives beyond the panel logic's texts: names a screen reader speaks, the
// alarm drawn in red, and a panel that opens with its caption on screen at any scale.
#include <QAccessible>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "res/control_ids.h"
#include "window_rig.h"

namespace pelmar {

class WindowAccessTest : public QObject {
    Q_OBJECT

private slots:
    void everyReachableControlHasItsName_data();
    void everyReachableControlHasItsName();
    void valueAndUnitAreNamedByWhatTheyShow();
    void readingTurnsRedWhileTheMeterReportsAlarm();
    void panelOpensWithItsTopLeftCornerOnScreen();
};

namespace {

QString NameOf(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// What a screen reader says a control is. On Linux Qt names a list by its current item and
// relates it to its label, so a list is spoken by the label that labels it, or else by its
// description.
QString SpokenNameOf(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    if (!a) return {};
    if (a->role() != QAccessible::ComboBox) return a->text(QAccessible::Name);
    for (const auto& relation : a->relations(QAccessible::Label)) {
        if (relation.first) return relation.first->text(QAccessible::Name);
    }
    return a->text(QAccessible::Description);
}

QColor TextColour(QWidget* w) {
    return w->palette().color(QPalette::WindowText);
}

}  // namespace

void WindowAccessTest::everyReachableControlHasItsName_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::newRow("hour") << IDC_HOUR << QStringLiteral("Время, часы");
    QTest::newRow("time separator") << IDC_TIME_SEP << QStringLiteral("Время, разделитель");
    QTest::newRow("minute") << IDC_MINUTE << QStringLiteral("Время, минуты");
    QTest::newRow("day") << IDC_DAY << QStringLiteral("Дата, день");
    QTest::newRow("date separator 1") << IDC_DATE_SEP1 << QStringLiteral("Дата, разделитель");
    QTest::newRow("month") << IDC_MONTH << QStringLiteral("Дата, месяц");
    QTest::newRow("date separator 2") << IDC_DATE_SEP2 << QStringLiteral("Дата, разделитель");
    QTest::newRow("year") << IDC_YEAR << QStringLiteral("Дата, год");
    QTest::newRow("set clock") << IDC_SET_CLOCK << QStringLiteral("Установить время и дату от ПК");
    QTest::newRow("mode") << IDC_MODE << QStringLiteral("Измерение");
    QTest::newRow("reset dose") << IDC_RESET_DOSE << QStringLiteral("Сбросить дозу");
    QTest::newRow("subtract background") << IDC_SUBTRACT_BG << QStringLiteral("Вычитать фон");
    QTest::newRow("threshold") << IDC_THRESHOLD << QStringLiteral("Порог");
    QTest::newRow("log interval") << IDC_LOG_INTERVAL << QStringLiteral("Периодичность записей");
    QTest::newRow("clear log") << IDC_CLEAR_LOG << QStringLiteral("Очистить журнал");
    QTest::newRow("write log") << IDC_WRITE_LOG << QStringLiteral("Записать в  журнал");
    QTest::newRow("voice") << IDC_VOICE << QStringLiteral("Голос");
    QTest::newRow("clicks") << IDC_CLICKS << QStringLiteral("Щелчки");
    QTest::newRow("backlight") << IDC_BACKLIGHT << QStringLiteral("Подсветка");
    QTest::newRow("exit") << IDCANCEL << QStringLiteral("Выход");
}

void WindowAccessTest::everyReachableControlHasItsName() {
    QFETCH(int, id);
    QFETCH(QString, name);
    WindowRig rig;
    rig.ConnectAndShow();
    QCOMPARE(SpokenNameOf(rig.Widget(id)), name);
}

// Every control the Tab key reaches is in the table above: none is left speaking only its kind.
void WindowAccessTest::valueAndUnitAreNamedByWhatTheyShow() {
    WindowRig rig(StatusRecord::Full().Set('S', "1").Set('d', "12.34"));
    rig.ConnectAndShow();
    for (int id : {IDC_VALUE, IDC_VALUE_UNIT, IDC_AUX, IDC_LOG_COUNT, IDC_BACKGROUND}) {
        auto* label = qobject_cast<QLabel*>(rig.Widget(id));
        QVERIFY(label != nullptr);
        QVERIFY2(!label->text().isEmpty(), qPrintable(QString::number(id)));
        QCOMPARE(NameOf(label), label->text());
    }
    QCOMPARE(NameOf(rig.Widget(IDC_VALUE)), QStringLiteral("12.3"));
    QCOMPARE(NameOf(rig.Widget(IDC_VALUE_UNIT)), QStringLiteral("мкЗв/ч"));
    for (QWidget* w : rig.window.Controls()) {
        if (!(w->focusPolicy() & Qt::TabFocus)) continue;
        QVERIFY2(!SpokenNameOf(w).isEmpty(), qPrintable(w->metaObject()->className()));
    }
}

void WindowAccessTest::readingTurnsRedWhileTheMeterReportsAlarm() {
    WindowRig rig(StatusRecord::Full().Set('S', "1").Set('h', "0"));
    rig.ConnectAndShow();
    QWidget* value = rig.Widget(IDC_VALUE);
    QWidget* unit = rig.Widget(IDC_VALUE_UNIT);
    const QColor usual = TextColour(value);
    QVERIFY(usual != QColor(Qt::red));

    rig.drives.SetStatus('E', StatusRecord::Full().Set('S', "1").Set('h', "1").Text());
    rig.dialog->RefreshPanel();
    QCOMPARE(TextColour(value), QColor(Qt::red));
    QCOMPARE(TextColour(unit), usual);  // only the reading

    rig.drives.SetStatus('E', StatusRecord::Full().Set('S', "1").Set('h', "2").Text());
    rig.dialog->RefreshPanel();
    QCOMPARE(TextColour(value), usual);
}

// Offscreen the screen is 800 pixels wide, narrower than the panel even at scale 1; the suite runs
// again with QT_SCALE_FACTOR=1.5.
void WindowAccessTest::panelOpensWithItsTopLeftCornerOnScreen() {
    WindowRig rig;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QPoint at(-1, -1);
    QSize size;
    QTimer::singleShot(0, [&] {
        at = rig.window.frameGeometry().topLeft();
        size = rig.window.frameGeometry().size();
        rig.window.RequestExit();
    });
    QCOMPARE(rig.window.DoModal(*rig.dialog), kResultOk);
    QVERIFY2(size.width() > area.width(), "the panel must not fit this screen for the test");
    QVERIFY2(area.contains(at), qPrintable(QStringLiteral("top left at %1,%2 outside %3x%4")
                                               .arg(at.x())
                                               .arg(at.y())
                                               .arg(area.width())
                                               .arg(area.height())));
}

}  // namespace pelmar

QTEST_MAIN(pelmar::WindowAccessTest)
#include "window_access_test.moc"
