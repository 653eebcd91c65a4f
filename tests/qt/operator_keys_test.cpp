// The operator's keyboard on the real window: arrow keys on a closed list, Tab through the
// clock row, Enter in a typed field. Each must reach the meter as one command per change.
#include <QLineEdit>
#include <QTest>

#include "res/control_ids.h"
#include "window_rig.h"

namespace pelmar {
using Commands = std::vector<std::string>;
}  // namespace pelmar

// Declared before any test compares a list of commands, which instantiates its meta type.
Q_DECLARE_METATYPE(pelmar::Commands)

namespace pelmar {
namespace {

void Press(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
}

// Clicks into an edit and replaces its text by typing, as the operator would.
void TypeInto(WindowRig& rig, int id, const QString& text) {
    QTest::mouseClick(rig.Widget(id), Qt::LeftButton);
    qobject_cast<QLineEdit*>(rig.Widget(id))->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), text);
}

}  // namespace

class OperatorKeysTest : public QObject {
    Q_OBJECT

private slots:
    void arrowKeysOnClosedModeListSendOneCommandEach();
    void arrowKeyAtTheEndOfTheListSendsNothing();
    void tabbingThroughTheClockRowSendsNothing();
    void typedClockGoesOutWhenTheRowIsLeft_data();
    void typedClockGoesOutWhenTheRowIsLeft();
    void decimalCommaInTheThresholdIsThePoint();
    void enterCommitsOnAKindWithoutTheWriteLogButton();
};

// The meter here keeps gamma mode, so each press moves on from the list's own selection.
void OperatorKeysTest::arrowKeysOnClosedModeListSendOneCommandEach() {
    WindowRig rig;
    rig.ConnectAndShow();
    rig.window.SetFocus(IDC_MODE);
    Press(Qt::Key_Down);  // "Доза"
    Press(Qt::Key_Down);  // "Бета"
    Press(Qt::Key_Up);    // "Доза"
    QCOMPARE(rig.Commands(), (Commands{"l1", "S2", "S4", "S2"}));
}

void OperatorKeysTest::arrowKeyAtTheEndOfTheListSendsNothing() {
    WindowRig rig(StatusRecord::Full().Set('S', "0"));  // "Поиск", the last entry
    rig.ConnectAndShow();
    rig.window.SetFocus(IDC_MODE);
    Press(Qt::Key_Down);
    QCOMPARE(rig.window.SelectedItem(IDC_MODE), 4);
    QCOMPARE(rig.Commands(), Commands{"l1"});
}

// Passing through the row must not set the meter's clock from what the fields show.
void OperatorKeysTest::tabbingThroughTheClockRowSendsNothing() {
    WindowRig rig;
    rig.ConnectAndShow();
    QTest::mouseClick(rig.Widget(IDC_HOUR), Qt::LeftButton);
    for (int field = 0; field < 5; ++field) Press(Qt::Key_Tab);
    QVERIFY(rig.FocusedId() != IDC_YEAR);
    QCOMPARE(rig.dialog->m_bEditingClock, 0);
    QCOMPARE(rig.Commands(), Commands{"l1"});
}

void OperatorKeysTest::typedClockGoesOutWhenTheRowIsLeft_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("leaveWith");
    QTest::addColumn<Commands>("expected");
    // The meter's clock: 12:30:45 on 17 May 2024.
    QTest::newRow("year, Tab") << IDC_YEAR << "25" << int(Qt::Key_Tab)
                               << Commands{"l1", "u25,05,17", "t12,30,0"};
    QTest::newRow("minute, Enter")
        << IDC_MINUTE << "45" << int(Qt::Key_Return) << Commands{"l1", "u24,05,17", "t12,45,0"};
    QTest::newRow("day 0 fails") << IDC_DAY << "0" << int(Qt::Key_Return) << Commands{"l1"};
}

void OperatorKeysTest::typedClockGoesOutWhenTheRowIsLeft() {
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(int, leaveWith);
    QFETCH(Commands, expected);
    WindowRig rig;
    rig.ConnectAndShow();
    TypeInto(rig, field, typed);
    Press(static_cast<Qt::Key>(leaveWith));
    QCOMPARE(rig.Commands(), expected);
    QCOMPARE(rig.dialog->m_bEditingClock, expected.size() > 1 ? 0 : 1);
}

void OperatorKeysTest::decimalCommaInTheThresholdIsThePoint() {
    WindowRig rig;
    rig.ConnectAndShow();
    TypeInto(rig, IDC_THRESHOLD, "12,5");
    Press(Qt::Key_Tab);
    QCOMPARE(rig.Commands(), (Commands{"l1", "C12.500000"}));
}

// Kind 6 has the write-to-log button disabled: Qt will not focus it, the field commits anyway.
void OperatorKeysTest::enterCommitsOnAKindWithoutTheWriteLogButton() {
    WindowRig rig(StatusRecord::Full().Set('y', "6"));
    rig.ConnectAndShow();
    QVERIFY(!rig.Widget(IDC_WRITE_LOG)->isEnabled());
    TypeInto(rig, IDC_THRESHOLD, "7");
    Press(Qt::Key_Return);
    QCOMPARE(rig.Commands(), (Commands{"l1", "C7.000000"}));
    QCOMPARE(rig.dialog->m_bEditingThreshold, 0);
}

}  // namespace pelmar

QTEST_MAIN(pelmar::OperatorKeysTest)
#include "operator_keys_test.moc"
